import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../base"

// The groups, paged in as the list scrolls, with their menu.
Item {
    id: root
    property var model

    SKButton {
        id: create
        objectName: "createGroupButton"
        x: 16
        text: qsTr("Create Group")
        onClicked: {
            sg_groupView.accepted = function(data) { root.model.createGroup(data) }
            sg_groupView.show(0, [])
        }
    }
    ListView {
        id: view
        objectName: "groupListView"
        anchors.top: create.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: root.model
        ScrollBar.vertical: ScrollBar {}
        header: UserGroupHeadView {}
        delegate: UserGroupCellView {
            width: view.width
            name: $UserName
            count: $UserNum
            heads: $HeadList
            selected: $Selected
            onClicked: root.model.selectIndex(index)
            onMenuAsked: {
                root.model.selectIndex(index)
                groupMenu.popup()
            }
        }
    }
    Menu {
        id: groupMenu
        MenuItem {
            text: qsTr("Rename")
            onTriggered: {
                sg_renameView.accepted = function(name) { root.model.renameGroup(name) }
                sg_renameView.show(root.model.getCruUserName(), 2, qsTr("Rename"))
            }
        }
        MenuItem {
            text: qsTr("Delete Group")
            onTriggered: root.model.deleteGroup()
        }
    }
}
