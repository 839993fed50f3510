import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"

// The document page's path bar: the document kinds as tabs, and while a
// search is shown its one crumb and a back button that ends it.
Rectangle {
    id: root
    height: Theme.tipBarHeight + 12
    color: Theme.tipBarColor

    property int currentIndex: 0
    property bool searching: false
    property string keyword: ""
    readonly property var tabNames: [qsTr("ALL"), "DOC", "PDF", "XLS", "PPT", qsTr("ZIP"), qsTr("EBOOK")]

    signal pushIndex(int index)
    signal back()

    // Hides the tabs behind the crumb of a search.
    function pushSearch(keyword) {
        root.keyword = keyword
        root.searching = true
    }

    SKIconButton {
        id: backButton
        objectName: "docTabBack"
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.tipBarButtonHeight + 6
        height: Theme.tipBarButtonHeight + 6
        icon_width: Theme.tipBarButtonHeight
        icon_height: Theme.tipBarButtonHeight
        icon_url: "qrc:/compoments/file/images/back@2x.png"
        tip_text: qsTr("Back")
        onClicked: {
            if (!root.searching)
                return
            root.searching = false
            root.back()
        }
    }
    Rectangle {
        id: line
        anchors.left: backButton.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 1.5
        height: 16
        color: Theme.colorLine2
    }
    Row {
        anchors.left: line.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16
        Repeater {
            model: root.searching ? [] : root.tabNames
            SKTextButton {
                objectName: "docTab" + index
                text: modelData
                txt_n_color: root.currentIndex === index ? Theme.themeColor : Theme.textColor2
                onMenuClicked: {
                    root.currentIndex = index
                    root.pushIndex(index)
                }
            }
        }
        Text {
            objectName: "docSearchCrumb"
            visible: root.searching
            text: qsTr("Search %1 result").arg(root.keyword)
            color: Theme.textColor
            font.family: Theme.fontFamily
        }
    }
}
