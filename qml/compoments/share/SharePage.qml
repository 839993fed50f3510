import QtQuick 2.15
import Zandoril.Theme 1.0

// The Share tab of a device: the sharing users on the left, and all shared
// files or the chosen user's on the right (a new page for every choice).
Rectangle {
    id: root
    objectName: "sharePage"
    color: Theme.backgroundColor

    readonly property alias menu: menu
    readonly property var page: rightSide.item

    SH_MenuPanel {
        id: menu
        width: 200
        height: parent.height
        onAllClicked: rightSide.show("", "")
        onUserChosen: function(accessId, userName) { rightSide.show(accessId, userName) }
    }
    Rectangle {
        id: line
        anchors.left: menu.right
        width: 1
        height: parent.height
        color: Theme.lineColor
    }
    Loader {
        id: rightSide
        objectName: "shareRight"
        anchors.left: line.right
        anchors.right: parent.right
        height: parent.height
        property string accessId: ""
        property string userName: ""
        function show(id, name) {
            rightSide.sourceComponent = undefined
            rightSide.accessId = id
            rightSide.userName = name
            rightSide.sourceComponent = id === "" ? allFilesPage : userFilesPage
        }
        sourceComponent: allFilesPage
    }
    Component {
        id: allFilesPage
        ShareUserAllFilePage {}
    }
    Component {
        id: userFilesPage
        ShareUserFilePage {
            accessId: rightSide.accessId
            userName: rightSide.userName
        }
    }
}
