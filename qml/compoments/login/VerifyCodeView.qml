import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"
import "../base/Dialog"

// Login with the bind code the service sends to the account's phone or e-mail:
// a code request with its 60-second countdown, the code field and "Login".
SKBaseAlertView {
    id: root
    content_width: 400
    content_height: 222

    property string account: ""
    property string notice: ""
    property string codeButtonText: ""
    property bool codeButtonEnabled: true
    property int count: 60
    // The page's actions: the first runs once per verification token.
    property var requestAction: null
    property var loginAction: null
    readonly property alias countdown: timer
    readonly property var codeField: bodyItem ? bodyItem.codeField : null

    function open(text) {
        account = text
        notice = qsTr("Get_code_login_tip")
        codeButtonText = qsTr("btn_verify_code")
        codeButtonEnabled = true
        timer.stop()
        count = 60
        show()
        if (codeField)
            codeField.text = ""
        pressCodeButton()
        if (codeField)
            codeField.forceActiveFocus()
    }

    function startCountdown() {
        codeButtonEnabled = false
        codeButtonText = "60s"
        notice = qsTr("SMS_code_send_tip") + "  "
        if (!timer.running)
            timer.start()
    }

    function pressCodeButton() {
        startCountdown()
        var action = requestAction
        requestAction = null
        if (action)
            action()
    }

    function login() {
        if (!codeField || codeField.text.length < 4 || !loginAction)
            return
        loginAction(codeField.text)
    }

    Timer {
        id: timer
        interval: 1000
        repeat: true
        triggeredOnStart: true
        onTriggered: {
            root.codeButtonText = root.count + "s"
            root.count -= 1
            if (root.count <= 0) {
                root.codeButtonText = qsTr("btn_verify_code")
                root.codeButtonEnabled = true
                root.count = 60
                stop()
            }
        }
    }

    bodyArea: Component {
        Item {
            readonly property alias codeField: field

            AlertHeadView {
                id: head
                width: parent.width
                title: qsTr("Code_login_verify")
                showClose: true
                onClicked: root.dissmis()
            }
            Column {
                anchors.top: head.bottom
                anchors.topMargin: 22
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width - 60
                spacing: 18

                Flow {
                    width: parent.width
                    spacing: 0
                    BaseText {
                        objectName: "codeNotice"
                        text: root.notice
                        color: Theme.textColor2
                        elide: Text.ElideNone
                    }
                    BaseText {
                        objectName: "codeAccount"
                        text: root.account
                        color: Theme.themeColor
                        elide: Text.ElideNone
                    }
                }
                Item {
                    width: parent.width
                    height: 40
                    SKLineTextEdit {
                        id: field
                        objectName: "codeField"
                        anchors.left: parent.left
                        anchors.right: codeButton.left
                        anchors.rightMargin: 12
                        maximumLength: 8
                        placeholderText: qsTr("Input_code_tip")
                        validator: RegularExpressionValidator { regularExpression: /[0-9A-Za-z]*/ }
                        onClicked: root.login()
                    }
                    SKButton {
                        id: codeButton
                        objectName: "codeButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        height: 32
                        isWhite: true
                        text: root.codeButtonText
                        enabled: root.codeButtonEnabled
                        onClicked: root.pressCodeButton()
                    }
                }
                SKButton {
                    objectName: "codeLogin"
                    width: parent.width
                    auto_mini_width: root.content_width - 60
                    height: 38
                    text: qsTr("Login")
                    enabled: field.textLen >= 4
                    onClicked: root.login()
                }
            }
        }
    }
}
