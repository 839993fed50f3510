import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"
import "../base/CodeView"
import "../base/Dialog"

// The device's four-digit security code: set (twice), modify (old, then the
// new one twice) or check (once). Each callback runs once.
SKBaseAlertView {
    id: root
    objectName: "sg_safeCodeView"
    content_width: 400
    content_height: 250

    property int vType: 0
    property string info: ""
    property string oldCode: ""
    property string newCode: ""
    property string prompt: ""
    property var setSafeCode: null
    property var modifySafeCode: null
    property var checkSafeCode: null

    readonly property string titleText: vType === 0 ? qsTr("Set safe code")
                                                    : (vType === 1 ? qsTr("Modify safe code") : info)

    function show(type, text) {
        vType = type
        info = text || ""
        oldCode = ""
        newCode = ""
        prompt = type === 0 ? qsTr("Input new safe code")
                            : (type === 1 ? qsTr("Input old safe code") : qsTr("Input safe code"))
        showAction()
        isShow = true
        opacity = 1
        resetPad()
    }
    function resetPad() {
        if (bodyItem)
            bodyItem.pad.setTextFocus()
    }
    function call(name, args) {
        var cb = root[name]
        root[name] = null
        if (typeof cb === "function")
            cb.apply(null, args)
    }
    function close() {
        isShow = false
        opacity = 0
    }
    // One complete entry of four digits.
    function entered(code) {
        if (vType === 2) {
            close()
            call("checkSafeCode", [code])
            return
        }
        if (newCode.length >= 4) {
            if (code !== newCode) {
                sg_toast.error(qsTr("The entered passwords are inconsistent"))
                newCode = ""
                prompt = qsTr("Input new safe code")
                resetPad()
                return
            }
            close()
            if (vType === 0)
                call("setSafeCode", [newCode])
            else
                call("modifySafeCode", [oldCode, newCode])
            return
        }
        if (vType === 1 && oldCode.length < 4) {
            oldCode = code
            prompt = qsTr("Input new safe code")
        } else {
            newCode = code
            prompt = qsTr("Input confirm safe code")
        }
        resetPad()
    }

    bodyArea: Item {
        property alias pad: pad
        AlertHeadView {
            id: head
            width: parent.width
            title: root.titleText
            showClose: true
            onClicked: root.close()
        }
        BaseText {
            id: promptText
            objectName: "safeCodePrompt"
            anchors.top: head.bottom
            anchors.topMargin: 30
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.prompt
            color: Theme.textColor2
        }
        SKCodeView {
            id: pad
            objectName: "safeCodePad"
            anchors.top: promptText.bottom
            anchors.topMargin: 24
            anchors.horizontalCenter: parent.horizontalCenter
            onCodeFinishAction: function(code) { root.entered(code) }
        }
    }
}
