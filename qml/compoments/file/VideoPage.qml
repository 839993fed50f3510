import Zandoril.Core 1.0

ListPage { objectName: "videoPage"; title: qsTr("Video"); tab: "Video"; startGrid: true; showUp: true; mediaSearch: true }
