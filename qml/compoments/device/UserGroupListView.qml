import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../base"
import "../base/js/selection.js" as Selection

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
            sg_groupView.awaitAnswer(root.model)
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
                groupMenu.held = root.model.selectionSnapshot()
                groupMenu.popup()
            }
        }
    }
    // Its entries act on the group right-clicked, held by id when it opened,
    // whatever the list reloads meanwhile.
    Menu {
        id: groupMenu
        objectName: "groupMenu"
        property var held: null
        MenuItem {
            objectName: "groupMenu_rename"
            text: qsTr("Rename")
            onTriggered: {
                var held = groupMenu.held
                if (!root.model.holdsRows(held))
                    return
                sg_renameView.accepted = Selection.held(root.model, function(name) { root.model.renameGroup(name) }, held)
                sg_renameView.show(root.model.heldRows(held)[0].gName, 2, qsTr("Rename"))
                sg_renameView.awaitAnswer(root.model, true)
            }
        }
        MenuItem {
            objectName: "groupMenu_delete"
            text: qsTr("Delete Group")
            onTriggered: root.model.actOn(groupMenu.held, function() { root.model.deleteGroup() })
        }
    }
}
