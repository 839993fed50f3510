import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../base"
import "../base/js/selection.js" as Selection

// The members of the selected group: the add-member cell, then one cell per
// member; ticked members can be renamed (one) or removed. Each action acts on
// what was ticked when its menu opened or its button was clicked (members of
// the group they were shown for), and the picker adds to the group it was
// opened for, by id, whatever the lists reload meanwhile.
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
            sg_groupView.accepted = Selection.held(root.groupModel, function(data) { members.addUser(data) })
            sg_groupView.show(1, userIds)
        }
    }

    function rename(held) {
        if (!members.holdsRows(held))
            return
        sg_renameView.accepted = Selection.held(members, function(name) { members.renameUser(name) }, held)
        sg_renameView.show(members.heldRows(held)[0].markName, 0, qsTr("Rename Alias"))
    }
    function remove(held) {
        members.actOn(held, function() { members.deleteUser() })
    }

    Row {
        id: tools
        objectName: "memberTools"
        x: 16
        height: 32
        spacing: 10
        visible: members.isCheck && !root.menuOpen
        SKButton {
            objectName: "memberTools_rename"
            visible: members.selectNum === 1
            isWhite: true
            text: qsTr("Rename Alias")
            onClicked: root.rename(members.selectionSnapshot())
        }
        SKButton {
            objectName: "memberTools_delete"
            isWhite: true
            text: qsTr("Delete User")
            onClicked: root.remove(members.selectionSnapshot())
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
                memberMenu.held = members.selectionSnapshot()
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
        objectName: "memberMenu"
        property var held: null
        onClosed: root.menuOpen = false
        MenuItem {
            objectName: "memberMenu_rename"
            text: qsTr("Rename Alias")
            enabled: members.heldCount(memberMenu.held) === 1
            onTriggered: root.rename(memberMenu.held)
        }
        MenuItem {
            objectName: "memberMenu_delete"
            text: qsTr("Delete User")
            onTriggered: root.remove(memberMenu.held)
        }
    }
}
