import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "Page"
import "../base"

// The device's documents by kind; a search pushes a view of its matches.
Page {
    id: docPage
    objectName: "docPage"
    background: Rectangle { color: Theme.transparent }
    readonly property alias dataPanel: panel
    property bool searching: false
    property string searchWord: ""

    function endSearch() {
        if (!docPage.searching)
            return
        docPage.searching = false
        tabs.searching = false
        panel.goBackPop()
    }

    header: PG_MenuPanel {
        id: menu
        showUp: true
        onSearchKeyValue: function(value) {
            var word = value.trim()
            if (word === "")
                return
            if (docPage.searching)
                panel.ml.search(word)
            else
                panel.searchData(word, false)
            docPage.searching = true
            docPage.searchWord = word
            tabs.pushSearch(word)
        }
        onSearchCleared: docPage.endSearch()
        onRefershData: panel.refresh()
    }

    PG_DataPanel {
        id: panel
        anchors.fill: parent
        tab: "Doc"
        isGrid: menu.isGrid

        header: PG_TabPanel {
            id: tabs
            onPushIndex: function(index) { panel.switchTab(index) }
            onBack: {
                menu.clearQueryText()
                docPage.endSearch()
            }
        }
    }
}
