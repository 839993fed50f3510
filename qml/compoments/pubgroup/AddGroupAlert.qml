import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../base"
import "../base/Dialog"

// "Create Group": the new group's name and the disk it lives on. The result
// map is the chosen disk's with "groupName" added.
SKBaseAlertView {
    id: root
    objectName: "addGroupAlert"
    content_width: 460
    content_height: 400

    property bool busy: false
    property int state_: 0
    property string message: ""
    property string groupName: ""
    readonly property alias disks: disks
    readonly property bool canAccept: disks.isCheck && groupName.length > 0

    function show() {
        groupName = ""
        if (bodyItem)
            bodyItem.nameField.text = ""
        disks.resetData()
        showAction()
        isShow = true
        opacity = 1
        if (bodyItem)
            bodyItem.nameField.forceActiveFocus()
    }
    function finish(ok) {
        isShow = false
        opacity = 0
        var cb = ok ? accepted : rejected
        accepted = null
        rejected = null
        if (typeof cb !== "function")
            return
        if (ok) {
            var data = disks.get()
            data.groupName = root.groupName
            cb(data)
        } else {
            cb()
        }
    }

    DiskModel {
        id: disks
        objectName: "diskModel"
        zr: zrTab.zrDevice
        onSg_showLoading: root.busy = true
        onSg_cancelLading: root.busy = false
        onSg_DefaultStateChange: function(dState, message) {
            root.state_ = dState
            root.message = message
        }
    }

    bodyArea: Item {
        property alias nameField: nameField
        AlertHeadView {
            id: head
            width: parent.width
            title: qsTr("Create Group")
            showClose: true
            onClicked: root.finish(false)
        }
        BaseField {
            id: nameField
            objectName: "groupNameField"
            anchors.top: head.bottom
            anchors.topMargin: 12
            x: 16
            width: parent.width - 32
            height: 30
            maximumLength: 20
            placeholderText: qsTr("Input public group name")
            onTextChanged: root.groupName = text
        }
        Item {
            id: columns
            anchors.top: nameField.bottom
            anchors.topMargin: 12
            x: 16
            width: parent.width - 32
            height: 28
            BaseText {
                x: 40
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Name")
                color: Theme.textColor3
            }
            BaseText {
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Size")
                color: Theme.textColor3
            }
        }
        ListView {
            id: list
            objectName: "diskList"
            anchors.top: columns.bottom
            anchors.bottom: buttons.top
            x: 16
            width: parent.width - 32
            clip: true
            model: disks
            visible: root.state_ === 0
            delegate: Rectangle {
                width: list.width
                height: 44
                color: $Selected ? Theme.cellSelectColor : Theme.transparent
                Image {
                    id: icon
                    x: 6
                    anchors.verticalCenter: parent.verticalCenter
                    width: 26
                    height: 26
                    source: $DiskIcon
                }
                BaseText {
                    anchors.left: icon.right
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: $DiskName
                }
                BaseText {
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: $DiskSize
                    color: Theme.textColor3
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: disks.singleSelect(index)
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
            enableYes: root.canAccept
            onYes: root.finish(true)
            onCancel: root.finish(false)
        }
    }
}
