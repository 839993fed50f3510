import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "../base"
import "../base/Dialog"
import "../device"

// "Add Member": the device's users who are not yet in the group, to tick.
// The result is {userIds}.
SKBaseAlertView {
    id: root
    objectName: "addGroupUserAlert"
    content_width: 520
    content_height: 460

    property bool busy: false
    property int state_: 0
    property string message: ""
    readonly property alias users: users

    function showUser(gId) {
        users.groupId = gId
        users.userType = 2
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
        if (typeof cb !== "function")
            return
        if (ok)
            cb(users.getSelectData())
        else
            cb()
    }

    PubGroupUserModel {
        id: users
        objectName: "addUserModel"
        zr: zrTab.zrDevice
        onSg_showLoading: root.busy = true
        onSg_cancelLading: root.busy = false
        onSg_DefaultStateChange: function(dState, message) {
            root.state_ = dState
            root.message = message
        }
    }

    bodyArea: Item {
        AlertHeadView {
            id: head
            width: parent.width
            title: qsTr("Add Member")
            showClose: true
            onClicked: root.finish(false)
        }
        Item {
            id: header
            anchors.top: head.bottom
            anchors.topMargin: 10
            x: 16
            width: parent.width - 32
            height: 32
            SKImgCheckBox {
                id: all
                anchors.verticalCenter: parent.verticalCenter
                checked: users.isAll
                onClicked: users.allSelect()
            }
            BaseText {
                anchors.left: all.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: users.selectNum > 0 ? qsTr("Select %1").arg(CountText.grouped(users.selectNum)) : qsTr("Name")
                color: Theme.textColor3
            }
            BaseText {
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Join Time")
                color: Theme.textColor3
            }
        }
        ListView {
            id: list
            objectName: "addUserList"
            anchors.top: header.bottom
            anchors.bottom: buttons.top
            x: 16
            width: parent.width - 32
            clip: true
            model: users
            visible: root.state_ === 0
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                width: list.width
                height: 48
                SKImgCheckBox {
                    id: box
                    anchors.verticalCenter: parent.verticalCenter
                    checked: $Selected
                    onClicked: users.multiSelect(index)
                }
                HeadImage {
                    id: face
                    anchors.left: box.right
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 32
                    url: $UserHead
                }
                BaseText {
                    anchors.left: face.right
                    anchors.leftMargin: 10
                    anchors.right: time.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: $UserName
                }
                BaseText {
                    id: time
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: $JoinTime
                    color: Theme.textColor3
                }
                MouseArea {
                    anchors.fill: parent
                    anchors.leftMargin: 30
                    onClicked: users.multiSelect(index)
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
        DialogButton {
            id: buttons
            anchors.bottom: parent.bottom
            width: parent.width
            textYes: qsTr("OK")
            enableYes: users.isCheck
            onYes: root.finish(true)
            onCancel: root.finish(false)
        }
    }
}
