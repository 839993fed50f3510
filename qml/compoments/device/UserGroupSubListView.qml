import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../base"

// The members of the selected group: the add-member cell, then one cell per
// member; ticked members can be renamed (one) or removed.
Item {
    id: root
    property var groupModel
    property int state_: -1
    property string message: qsTr("No Group")
    property bool menuOpen: false

    UserGroupDetailModel {
        id: members
        objectName: "groupDetailModel"
        userGroup: root.groupModel
        onSg_DefaultStateChange: function(dState, message) {
            root.state_ = dState
            root.message = message
        }
        onShowUserAlert: function(userIds) {
            sg_groupView.accepted = function(data) { members.addUser(data) }
            sg_groupView.show(1, userIds)
        }
    }

    function rename() {
        sg_renameView.accepted = function(name) { members.renameUser(name) }
        sg_renameView.show(members.getCruUserName(), 0, qsTr("Rename Alias"))
    }

    Row {
        id: tools
        objectName: "memberTools"
        x: 16
        height: 32
        spacing: 10
        visible: members.isCheck && !root.menuOpen
        SKButton {
            visible: members.selectNum === 1
            isWhite: true
            text: qsTr("Rename Alias")
            onClicked: root.rename()
        }
        SKButton {
            isWhite: true
            text: qsTr("Delete User")
            onClicked: members.deleteUser()
        }
    }
    GridView {
        id: grid
        objectName: "memberGrid"
        visible: root.state_ === 0
        anchors.top: tools.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: members
        cellWidth: 96
        cellHeight: 100
        ScrollBar.vertical: ScrollBar {}
        delegate: UserGroupSubCellView {
            width: grid.cellWidth
            height: grid.cellHeight
            isAdd: $DataType === 1
            headUrl: $UserHead
            name: $UserName
            selected: $Selected
            onClicked: members.multiSelect(index)
            onMenuAsked: {
                members.setSelect(index)
                root.menuOpen = true
                memberMenu.popup()
            }
        }
    }
    SKDefaultView {
        objectName: "memberPlaceholder"
        visible: root.state_ !== 0
        anchors.centerIn: parent
        text: root.message
    }
    Menu {
        id: memberMenu
        onClosed: root.menuOpen = false
        MenuItem {
            text: qsTr("Rename Alias")
            enabled: members.selectNum === 1
            onTriggered: root.rename()
        }
        MenuItem {
            text: qsTr("Delete User")
            onTriggered: members.deleteUser()
        }
    }
}
