import Zandoril.Core 1.0

ListPage { objectName: "collectPage"; title: qsTr("Collect"); tab: "Collect"; mediaSearch: true }
