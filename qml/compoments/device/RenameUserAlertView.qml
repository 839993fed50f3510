import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"
import "../base/Dialog"

// Asks for a new name (a user's alias, a group's or a file's name); names with
// characters no file name may hold are refused and the dialog stays.
SKBaseAlertView {
    id: root
    objectName: "sg_renameView"
    content_width: 380
    content_height: 300

    property int iconType: 0
    // A picture of its own for what is named (a file's kind); empty: by iconType.
    property string iconUrl: ""
    property int maxLength: 20
    property string titleText: qsTr("Rename")
    readonly property var field: bodyItem ? bodyItem.field : null
    // The name the dialog opened with.
    property string shownName: ""
    // Set by awaitAnswer() after a show: the list whose answer OK waits for.
    property var answerFrom: null
    property bool renaming: false
    readonly property alias waiting: answer.waiting

    function open(oldName, type, title, limit, icon) {
        answer.stop()
        answerFrom = null
        renaming = false
        iconType = type || 0
        iconUrl = icon || ""
        titleText = title || qsTr("Rename")
        maxLength = limit
        shownName = oldName || ""
        showAction()
        isShow = true
        opacity = 1
        field.maximumLength = limit
        field.text = shownName
        field.selectAll()
        field.forceActiveFocus()
    }
    function show(oldName, type, title) {
        open(oldName, type, title, 20)
    }
    function showFile(oldName, type, title, icon) {
        open(oldName, type, title, 40, icon)
    }
    // Called right after a show, as accepted is set: OK hands the name on and
    // the dialog stays until the list answers; a success closes it, a refusal
    // leaves the name typed, to mend or to cancel. A rename (isRename) whose
    // name was left as shown changes nothing: nothing is sent, and OK closes.
    function awaitAnswer(list, isRename) {
        answerFrom = list
        renaming = isRename === true
    }
    function close() {
        answer.stop()
        answerFrom = null
        isShow = false
        opacity = 0
    }
    function finish(ok) {
        if (ok && answer.waiting)
            return
        if (ok && /[\\\/:*?"<>|]/.test(field.text)) {
            sg_toast.info(qsTr("Not include Special characters"))
            return
        }
        if (ok && answerFrom && !(renaming && field.text === shownName)) {
            const name = field.text
            answer.send(answerFrom, function() {
                if (typeof root.accepted === "function")
                    root.accepted(name)
            })
            return
        }
        close()
        var cb = ok ? accepted : rejected
        accepted = null
        rejected = null
        if (typeof cb === "function") {
            if (ok)
                cb(field.text)
            else
                cb()
        }
    }

    SKAnswerWait {
        id: answer
        onAnswered: function(success) {
            if (!success) {
                root.field.forceActiveFocus()
                return
            }
            root.accepted = null
            root.rejected = null
            root.close()
        }
    }

    bodyArea: Item {
        property alias field: nameField
        AlertHeadView {
            id: head
            width: parent.width
            title: root.titleText
            showClose: true
            onClicked: root.finish(false)
        }
        Image {
            objectName: "renameIcon"
            anchors.top: head.bottom
            anchors.topMargin: 20
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            source: root.iconUrl !== "" ? root.iconUrl
                  : root.iconType === 1 ? "qrc:/compoments/base/Image/fileType/type_folder@2x.png"
                  : (root.iconType === 2 ? "qrc:/compoments/device/images/add_member@2x.png"
                                         : "qrc:/compoments/base/Image/user_head@2x.png")
        }
        BaseField {
            id: nameField
            objectName: "renameField"
            x: 20
            width: parent.width - 40
            height: 30
            anchors.bottom: buttons.top
            anchors.bottomMargin: 24
            placeholderText: qsTr("Input new name")
            Keys.onReturnPressed: if (text !== "") root.finish(true)
        }
        DialogButton {
            id: buttons
            objectName: "renameButtons"
            anchors.bottom: parent.bottom
            width: parent.width
            textYes: qsTr("OK")
            enableYes: nameField.text !== "" && !root.waiting
            onYes: root.finish(true)
            onCancel: root.finish(false)
        }
    }
}
