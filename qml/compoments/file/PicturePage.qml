import Zandoril.Core 1.0

ListPage { objectName: "picturePage"; title: qsTr("Pictrue"); tab: "Picture"; startGrid: true; showUp: true; mediaSearch: true }
