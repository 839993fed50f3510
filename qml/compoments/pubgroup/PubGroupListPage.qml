import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../base"
import "../base/js/selection.js" as Selection
import "../file/Page"
import "../menu"

// The first page of the group tab: the groups the user sees, with their
// owner's or member's menu, creation, and the way into a group.
Rectangle {
    id: root
    objectName: "pubGroupListPage"
    color: Theme.backgroundColor

    readonly property alias ml: groups
    readonly property int authType: 2
    readonly property var totalNum: groups.totalNum
    readonly property var loadNum: groups.loadNum
    readonly property var selectNum: groups.selectNum

    signal openGroup(var group)

    function refershData() { groups.resetData() }
    function addGroup() {
        addGroupView.show()
        addGroupView.accepted = function(data) { groups.createPubGroup(data.groupName, data.SerialNo) }
    }
    function addMembers(gId) {
        addUserView.showUser(gId)
        addUserView.accepted = function(data) { groups.editPubGroupMember(gId, 1, data.userIds) }
    }
    function showMenu(index) {
        groups.singleSelect(index, true)
        if (groups.get().ower === undefined)
            return
        var owner = list.itemAtIndex(index) ? list.itemAtIndex(index).isOwer : false
        if (owner)
            ownerMenu.show(root)
        else
            memberMenu.show(root)
    }
    // A menu's entries act on the group it was opened on (taken when it
    // opened, through its show()), by id, whatever the list reloads meanwhile;
    // its dialogs' answers as well.
    function pointedAt() { return groups.selectionSnapshot() }
    // The group held, as a map; null, and said, when none is.
    function heldGroup(held) { return groups.holdsRows(held) ? groups.heldRows(held)[0] : null }
    function onHeld(held, action) { return Selection.held(groups, action, held) }
    function showMembers(held, owner) {
        var g = heldGroup(held)
        if (!g)
            return
        membersView.show(g.gId, g.ower, owner)
        membersView.accepted = owner ? function() { root.addMembers(g.gId) } : null
    }
    function rename(held) {
        var g = heldGroup(held)
        if (!g)
            return
        sg_renameView.accepted = onHeld(held, function(name) { groups.editPubGroupName(name) })
        sg_renameView.show(g.gName, 5, qsTr("Rename"))
    }
    function remove(held) {
        if (!heldGroup(held))
            return
        sg_alert.conform = onHeld(held, function() { groups.delPubGroup() })
        sg_alert.showCheck2(qsTr("Remove_zhe_group_tip"), qsTr("I know the risk"), qsTr("Operate Tip"))
    }
    function leave(held) {
        if (!heldGroup(held))
            return
        sg_alert.conform = onHeld(held, function() { groups.exitPubGroup() })
        sg_alert.show(qsTr("You will not be able to view the group file after you exit"),
                      qsTr("Are you sure you want to quit"))
    }

    PubGroupModel {
        id: groups
        objectName: "pubGroupModel"
        zr: zrTab.zrDevice
        onIsSortChanged: resetData()
        onSortTypeChanged: resetData()
        onRCreatePubGroup: function(code, msg, gId) {
            resetData()
            root.addMembers(gId)
        }
        onSg_notifyStatus: function(code, message, level) {
            if (level === 1)
                sg_toast.success(message)
            else if (level === 2)
                sg_toast.error(message)
            else
                sg_toast.info(message)
        }
        onSg_DefaultStateChange: function(dState, message) {
            empty.visible = dState !== 0
            empty.text = message
        }
        onSg_showLoading: loading.show()
        onSg_cancelLading: loading.dissmis()
    }

    Row {
        id: head
        objectName: "pubGroupHead"
        width: parent.width
        height: Theme.cellHeadHeight
        leftPadding: 50
        Repeater {
            // Sort keys: 2 name, 1 creation, 0 last change; -1 not sortable.
            model: [{ "t": qsTr("group_name"), "k": 2, "w": 0.3 }, { "t": qsTr("group_user_name"), "k": -1, "w": 0.17 },
                    { "t": qsTr("group_create_time"), "k": 1, "w": 0.19 }, { "t": qsTr("group_modify_time"), "k": 0, "w": 0.19 },
                    { "t": qsTr("group_size"), "k": -1, "w": 0.1 }]
            CellSortText {
                width: (head.width - 90) * modelData.w
                height: head.height
                text: modelData.t
                isSort: groups.isSort
                showIcon: modelData.k === groups.sortType
                onClicked: {
                    if (modelData.k < 0)
                        return
                    if (modelData.k === groups.sortType)
                        groups.isSort = !groups.isSort
                    else
                        groups.sortType = modelData.k
                }
            }
        }
    }
    Rectangle {
        anchors.top: head.bottom
        width: parent.width
        height: 1
        color: Theme.lineColor
    }

    ListView {
        id: list
        objectName: "pubGroupList"
        anchors.top: head.bottom
        anchors.topMargin: 1
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: groups
        ScrollBar.vertical: ScrollBar {}
        delegate: Rectangle {
            id: row
            width: list.width
            height: Theme.cellHeight
            color: $Selected ? Theme.cellSelectColor : (mouse.containsMouse ? Theme.backgroundColor_hover : Theme.transparent)
            readonly property bool isOwer: $IsOwer
            Image {
                id: icon
                x: 15
                anchors.verticalCenter: parent.verticalCenter
                width: 26
                height: 26
                source: "qrc:/compoments/base/Image/cell/cell_group@2x.png"
            }
            Row {
                x: 50
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: [{ "v": $GName, "w": 0.3 }, { "v": $GUser, "w": 0.17 }, { "v": $CreateTime, "w": 0.19 },
                            { "v": $ModifyTime, "w": 0.19 }, { "v": $GSize, "w": 0.1 }]
                    SKCutText {
                        width: (list.width - 90) * modelData.w
                        text: modelData.v
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        color: index === 0 ? Theme.textColor : Theme.textColor3
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
            MouseArea {
                id: mouse
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: function(mouseEvent) {
                    if (mouseEvent.button === Qt.RightButton)
                        root.showMenu(index)
                    else
                        groups.singleSelect(index, false)
                }
                onDoubleClicked: {
                    groups.singleSelect(index, true)
                    root.openGroup(groups.get())
                }
            }
            Text {
                objectName: "groupOperations"
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                text: "\u2026"
                color: Theme.textColor2
                font.family: Theme.fontFamily
                font.pixelSize: 16
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    onClicked: root.showMenu(index)
                }
            }
        }
    }

    SKDefaultView {
        id: empty
        objectName: "pubGroupEmpty"
        anchors.centerIn: list
        icon_name: "group"
        btn_text: qsTr("What is a group")
        visible: false
        onActionEvent: sg_alert.showInfo(qsTr("A group is a shared space of chosen device users, with folders only they see."),
                                         qsTr("What is group files"))
    }

    PubGroupRightMenu {
        id: ownerMenu
        onMenu_addMember: {
            var g = root.heldGroup(pointed)
            if (g)
                root.addMembers(g.gId)
        }
        onMenu_manager: root.showMembers(pointed, true)
        onMenu_rename: root.rename(pointed)
        onMenu_delete: root.remove(pointed)
    }
    PubGroup2RightMenu {
        id: memberMenu
        onMenu_memberInfo: root.showMembers(pointed, false)
        onMenu_exit: root.leave(pointed)
    }

    SKLoadView {
        id: loading
        anchors.fill: list
    }
}
