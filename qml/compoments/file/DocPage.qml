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
    property int kind: 0

    function endSearch() {
        if (!docPage.searching)
            return
        docPage.searching = false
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
        }
        onSearchCleared: docPage.endSearch()
        onRefershData: panel.refresh()
    }

    PG_DataPanel {
        id: panel
        anchors.fill: parent
        tab: "Doc"
        isGrid: menu.isGrid

        header: Rectangle {
            height: 40
            color: Theme.backgroundColor
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 10
                spacing: 16
                SKTextButton {
                    text: "<"
                    visible: docPage.searching
                    onMenuClicked: {
                        menu.clearQueryText()
                        docPage.endSearch()
                    }
                }
                Repeater {
                    model: docPage.searching ? [] : [qsTr("ALL"), "DOC", "PDF", "XLS", "PPT", qsTr("ZIP"), qsTr("EBOOK")]
                    SKTextButton {
                        text: modelData
                        txt_n_color: docPage.kind === index ? Theme.themeColor : Theme.textColor2
                        onMenuClicked: {
                            docPage.kind = index
                            panel.switchTab(index)
                        }
                    }
                }
                Text {
                    visible: docPage.searching
                    text: qsTr("Search %1 result").arg(docPage.searchWord)
                    color: Theme.textColor
                }
            }
        }
    }
}
