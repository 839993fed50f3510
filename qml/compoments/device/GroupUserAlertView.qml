import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../base"
import "../base/Dialog"

// The member picker: the device's users to tick for a new group (with its
// name) or as new members of a group. Its callbacks run once.
SKBaseAlertView {
    id: root
    objectName: "sg_groupView"
    content_width: 520
    content_height: 480

    property int isUser: 0
    property string groupName: ""
    property bool busy: false
    property int state_: 0
    property string message: ""
    readonly property alias picker: picker
    readonly property bool canAccept: picker.isCheck && (isUser === 1 || groupName.length > 0) && !answer.waiting
    // Set by awaitAnswer() after a show: the list whose answer OK waits for.
    property var answerFrom: null
    readonly property alias waiting: answer.waiting

    function show(mode, userIds) {
        answer.stop()
        answerFrom = null
        isUser = mode === 1 ? 1 : 0
        groupName = ""
        if (bodyItem)
            bodyItem.nameField.text = ""
        if (isUser === 1)
            picker.loadData(userIds || [])
        else
            picker.loadData()
        showAction()
        isShow = true
        opacity = 1
    }
    // Called right after a show, as accepted is set: OK hands the choice on
    // and the dialog stays until the list answers; a success closes it, a
    // refusal leaves the name typed and the users ticked, to mend or cancel.
    function awaitAnswer(list) {
        answerFrom = list
    }
    function close() {
        answer.stop()
        answerFrom = null
        isShow = false
        opacity = 0
    }
    function chosen() {
        var data = picker.getSelectData()
        data.groupName = root.groupName
        return data
    }
    function finish(ok) {
        if (ok && answer.waiting)
            return
        if (ok && answerFrom) {
            const choice = chosen()
            answer.send(answerFrom, function() {
                if (typeof root.accepted === "function")
                    root.accepted(choice)
            })
            return
        }
        close()
        var cb = ok ? accepted : rejected
        accepted = null
        rejected = null
        if (typeof cb !== "function")
            return
        if (ok)
            cb(chosen())
        else
            cb()
    }

    SKAnswerWait {
        id: answer
        onAnswered: function(success) {
            if (!success)
                return
            root.accepted = null
            root.rejected = null
            root.close()
        }
    }

    DeviceUserListModel {
        id: picker
        objectName: "pickerModel"
        user: zrTab.zrUserMgr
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
            title: root.isUser === 1 ? qsTr("Add Member") : qsTr("Create Group")
            showClose: true
            onClicked: root.finish(false)
        }
        BaseField {
            id: nameField
            objectName: "groupNameField"
            visible: root.isUser === 0
            anchors.top: head.bottom
            anchors.topMargin: 10
            x: 16
            width: parent.width - 32
            height: visible ? 30 : 0
            maximumLength: 20
            placeholderText: qsTr("Input group name")
            onTextChanged: root.groupName = text
        }
        GroupUserListTitleView {
            id: header
            anchors.top: nameField.bottom
            anchors.topMargin: 10
            x: 16
            width: parent.width - 32
            isAll: picker.isAll
            selectNum: picker.selectNum
            onAllClicked: picker.allSelect()
        }
        ListView {
            id: list
            objectName: "pickerList"
            anchors.top: header.bottom
            anchors.bottom: buttons.top
            x: 16
            width: parent.width - 32
            clip: true
            model: picker
            visible: root.state_ === 0
            ScrollBar.vertical: ScrollBar {}
            delegate: GroupUserListCellView {
                width: list.width
                selected: $Selected
                headUrl: $UserHead
                userName: $UserName
                joinTime: $JoinTime
                onClicked: picker.multiSelect(index)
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
            objectName: "pickerButtons"
            anchors.bottom: parent.bottom
            width: parent.width
            textYes: qsTr("OK")
            enableYes: root.canAccept
            onYes: root.finish(true)
            onCancel: root.finish(false)
        }
    }
}
