import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// Account and password of the device's local account.
FocusScope {
    id: root
    objectName: "localLoginPage"

    property var dialog
    property var device
    readonly property string title: qsTr("Local account login")
    readonly property bool showHelp: true
    readonly property bool canLogin: accountField.text.length > 0 && passwordField.text.length > 0

    function login() {
        if (!canLogin)
            return
        dialog.busy = true
        zrTab.loginDevice(root.device ? root.device : dialog.device, accountField.text.trim(),
                          passwordField.text.trim())
    }

    onVisibleChanged: if (visible) focusTimer.restart()
    Component.onCompleted: focusTimer.restart()

    // The account field takes the focus unless the user has already put it
    // in one of the fields: a click into the password field just before must
    // not send what is typed next into the account.
    Timer {
        id: focusTimer
        interval: 600
        onTriggered: if (!accountField.activeFocus && !passwordField.activeFocus) accountField.forceActiveFocus()
    }

    Column {
        anchors.centerIn: parent
        width: 320
        spacing: 16

        BaseText {
            width: parent.width
            text: qsTr("Local_login_tip")
            color: Theme.textColor3
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
        }
        SKLineTextEdit {
            id: accountField
            objectName: "localAccountField"
            width: parent.width
            maximumLength: 64
            placeholderText: qsTr("Input_local_account_tip")
            KeyNavigation.tab: passwordField
        }
        SKPasswordEdit {
            id: passwordField
            objectName: "localPasswordField"
            width: parent.width
            isClear: true
            placeholderText: qsTr("Input_local_pwd_tip")
            KeyNavigation.tab: accountField
            onEnterAction: root.login()
        }
        SKButton {
            objectName: "localLoginButton"
            width: parent.width
            height: 40
            auto_mini_width: parent.width
            text: qsTr("Login")
            enabled: root.canLogin
            onClicked: root.login()
        }
        SKLinkButton {
            objectName: "localForgetPwd"
            text: qsTr("login_froget_pwd")
            link_color: Theme.themeColor
            hiddenLine: true
            isButton: true
            onClicked: root.dialog.push(pwdInfo)
        }
    }

    Component {
        id: pwdInfo
        LocalPwdInfoPage {}
    }

    Connections {
        target: typeof zrTab !== "undefined" ? zrTab : null
        ignoreUnknownSignals: true
        function onRLoginDevice(code, message) {
            root.dialog.busy = false
            if (code !== 1) {
                sg_toast.info(message)
                return
            }
            root.dialog.dissmis()
            mainWindow.login()
        }
    }
}
