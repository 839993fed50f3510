import QtQuick 2.15
import Zandoril.Theme 1.0

// The users of the device: the "User" tab with its lists and the "Group" tab
// with the user groups; a panel is made anew each time its tab is shown.
Rectangle {
    id: root
    objectName: "userManagerPanel"
    color: Theme.colorWhite

    property int tab: 0
    readonly property alias loaded: loader.item

    function showTab(index) {
        if (tab === index && loader.item)
            return
        tab = index
        loader.sourceComponent = undefined
        loader.sourceComponent = index === 0 ? userPanel : groupPanel
    }
    // The signed-in user is no longer the owner: a new user panel, in that view.
    function changeOwerRefresh() {
        loader.sourceComponent = undefined
        tab = -1
        showTab(0)
    }

    Component.onCompleted: showTab(0)

    Row {
        id: tabs
        x: 24
        y: 10
        spacing: 24
        TabMenuView {
            objectName: "userTab"
            text: qsTr("User")
            active: root.tab === 0
            onClicked: root.showTab(0)
        }
        TabMenuView {
            objectName: "groupTab"
            text: qsTr("Group")
            active: root.tab === 1
            onClicked: root.showTab(1)
        }
    }
    Loader {
        id: loader
        anchors.top: tabs.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
    Component {
        id: userPanel
        UserInfoPanel {
            onOwnerChanged: root.changeOwerRefresh()
        }
    }
    Component {
        id: groupPanel
        UserGroupPanel {}
    }
}
