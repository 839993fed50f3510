import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../base"
import "../base/Dialog"
import "../base/js/selection.js" as Selection
import "../device"
import "../menu"

// The members of a group with their rights. The owner changes rights, hands
// the group over and removes members, and can go on to add members (the
// accepted callback); anyone else only looks.
SKBaseAlertView {
    id: root
    objectName: "editerGroupUserAlert"
    content_width: 520
    content_height: 460

    property bool isOwer: false
    property bool busy: false
    property int state_: 0
    property string message: ""
    readonly property alias users: users

    function show(gId, ower, owner) {
        isOwer = owner
        users.groupId = gId
        users.accId = ower
        users.userType = 1
        users.loadData()
        showAction()
        isShow = true
        opacity = 1
    }
    function finish(ok) {
        isShow = false
        opacity = 0
        var cb = ok ? accepted : rejected
        accepted = null
        rejected = null
        if (typeof cb === "function")
            cb()
    }
    function rightText(auth) {
        return auth === 0 ? qsTr("Has Manager") : (auth === 1 ? qsTr("Has Editer") : qsTr("Has Browse"))
    }
    function showMenu(index) {
        users.singleSelect(index, true)
        rights.show(root)
    }
    // The rights menu acts on the member it was opened on (taken when it
    // opened, through its show()), by id; its questions' answers as well.
    function pointedAt() { return users.selectionSnapshot() }
    function change(held, action) { Selection.held(users, action, held)() }
    function ask(held, question, title, action) {
        if (!users.holdsRows(held))
            return
        sg_alert.conform = Selection.held(users, action, held)
        sg_alert.show(question.arg(users.heldRows(held)[0].markName), title)
    }

    PubGroupUserModel {
        id: users
        objectName: "memberModel"
        zr: zrTab.zrDevice
        onSg_showLoading: root.busy = true
        onSg_cancelLading: root.busy = false
        onSg_DefaultStateChange: function(dState, message) {
            root.state_ = dState
            root.message = message
        }
        onSg_notifyStatus: function(code, message, level) {
            if (level === 1)
                sg_toast.success(message)
            else if (level === 2)
                sg_toast.error(message)
            else
                sg_toast.info(message)
        }
        onRChangePubGroupOwner: {
            sg_toast.success(qsTr("Change ower success"))
            root.finish(false)
        }
    }

    PubUserAuthRightMenu {
        id: rights
        onMenu_manager: root.ask(pointed, qsTr("Are you sure change ower to %1"), qsTr("Change_ower_tip"),
                                 function() { users.changePubGroupOwner() })
        onMenu_editer: root.change(pointed, function() { users.editPubGroupMember(1) })
        onMenu_browse: root.change(pointed, function() { users.editPubGroupMember(2) })
        onMenu_remove: root.ask(pointed, qsTr("Are you sure remove %1"), qsTr("Remve_member_tip"),
                                function() { users.delPubGroupMember() })
    }

    bodyArea: Item {
        AlertHeadView {
            id: head
            width: parent.width
            title: root.isOwer ? qsTr("Manager") : qsTr("Member Info")
            showClose: true
            onClicked: root.finish(false)
        }
        Rectangle {
            id: addButton
            objectName: "addMemberButton"
            anchors.top: head.bottom
            anchors.topMargin: root.isOwer ? 10 : 0
            x: 16
            width: parent.width - 32
            height: root.isOwer ? 36 : 0
            visible: root.isOwer
            radius: 4
            border.width: 1
            border.color: Theme.borderColor
            color: Theme.transparent
            BaseText {
                anchors.centerIn: parent
                text: "+ " + qsTr("Add Member")
                color: Theme.themeColor
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.finish(true)
            }
        }
        ListView {
            id: list
            objectName: "memberList"
            anchors.top: addButton.bottom
            anchors.topMargin: 6
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            x: 16
            width: parent.width - 32
            clip: true
            model: users
            visible: root.state_ === 0
            ScrollBar.vertical: ScrollBar {}
            delegate: Rectangle {
                width: list.width
                height: 48
                // Nothing more is asked while a change is under way.
                readonly property bool editable: root.isOwer && $AuthType !== 0 && !root.busy
                color: $Selected ? Theme.cellSelectColor : Theme.transparent
                HeadImage {
                    id: face
                    x: 6
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 32
                    url: $UserHead
                }
                BaseText {
                    anchors.left: face.right
                    anchors.leftMargin: 10
                    anchors.right: right.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: $UserName
                }
                BaseText {
                    id: right
                    anchors.right: ops.left
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.rightText($AuthType)
                    color: Theme.textColor3
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: parent.editable
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: function(mouseEvent) {
                        if (mouseEvent.button === Qt.RightButton)
                            root.showMenu(index)
                        else
                            users.singleSelect(index, false)
                    }
                }
                Text {
                    id: ops
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u2026"
                    opacity: parent.editable ? 1 : 0.3
                    color: Theme.textColor2
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -6
                        enabled: parent.parent.editable
                        onClicked: root.showMenu(index)
                    }
                }
            }
        }
        SKDefaultView {
            visible: root.state_ !== 0 && !root.busy
            anchors.centerIn: list
            text: root.message
        }
        SKCircleIndicator {
            anchors.centerIn: list
            width: 36
            height: 36
            visible: root.busy
        }
    }
}
