import Zandoril.Core 1.0

ListPage { objectName: "musicPage"; title: qsTr("Music"); tab: "Music"; showUp: true; mediaSearch: true }
