import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// Account and password: the login, the computer's verification when the service
// asks for it, and remembering the account.
FocusScope {
    id: root
    height: column.height

    property var model
    property var imgCodeView
    property var verifyCodeView
    readonly property bool canLogin: accountField.text.trim().length > 0 && passwordField.text.trim().length > 0

    signal loginDone()

    // Also pressed again after a wrong captcha answer, which brings a new picture.
    function login() {
        if (!canLogin)
            return
        sg_load.show()
        model.accountLogin(accountField.text.trim(), passwordField.text.trim())
    }

    function remember() {
        if (rememberBox.checked)
            model.saveAccount(accountField.text, passwordField.text)
        else
            model.saveAccount("", "")
    }

    // The remembered password comes from the keychain a moment after the page
    // shows (fillRemembered); the account is there at once.
    function fillRemembered() {
        if (model.password === "" || passwordField.text !== "" || accountField.text !== model.account)
            return
        passwordField.text = model.password
        rememberBox.checked = true
    }

    // A remembered account means the box was ticked at the last sign-in: it
    // stays ticked, and the note says so when the keychain did not keep the
    // password.
    Component.onCompleted: {
        accountField.text = model.account
        rememberBox.checked = model.account !== ""
        fillRemembered()
        accountField.forceActiveFocus()
    }
    onVisibleChanged: if (visible) accountField.forceActiveFocus()

    Column {
        id: column
        width: parent.width
        spacing: 16

        BaseText {
            text: qsTr("login_pwd_tip")
            color: Theme.textColor3
        }
        SKLineTextEdit {
            id: accountField
            objectName: "accountField"
            width: parent.width
            focus: true
            maximumLength: 64
            KeyNavigation.tab: passwordField
        }
        SKPasswordEdit {
            id: passwordField
            objectName: "passwordField"
            width: parent.width
            onEnterAction: root.login()
        }
        Column {
            width: parent.width
            spacing: 4
            SKIconCheckBox {
                id: rememberBox
                objectName: "rememberBox"
                text: qsTr("login_remember_pwd_tip")
                onClicked: checked = !checked
            }
            // Under the box, the whole width: the reason is a sentence.
            BaseText {
                id: keychainNote
                objectName: "keychainNote"
                width: parent.width
                visible: rememberBox.checked && !root.model.canRememberPassword
                text: qsTr("login_no_keychain_tip")
                color: Theme.errorText
                font.pixelSize: Theme.fontPixelSmall
                wrapMode: Text.WordWrap
                elide: Text.ElideNone
            }
        }
        SKButton {
            id: loginButton
            objectName: "loginButton"
            width: parent.width
            height: 40
            auto_mini_width: parent.width
            text: qsTr("login_btn_title")
            enabled: root.canLogin
            onClicked: root.login()
        }
    }

    Connections {
        target: root.model
        function onAccountChanged() {
            root.fillRemembered()
        }
        function onRAccountLogin(code, message) {
            sg_load.dissmis()
            if (code !== 1) {
                sg_toast.error(message)
                return
            }
            root.verifyCodeView.dissmis()
            root.remember()
            root.loginDone()
        }
        function onRAuthorizeImg(baseImg, des) {
            sg_load.dissmis()
            root.imgCodeView.accepted = function(json) { root.model.checkLoginImgDotVerify(json) }
            root.imgCodeView.open(des, baseImg)
        }
        function onRAuthorizeToken(token) {
            sg_load.dissmis()
            root.verifyCodeView.requestAction = function() {
                root.model.sendBindDeviceCode()
                sg_load.show()
            }
            root.verifyCodeView.loginAction = function(code) {
                sg_load.show()
                root.model.bindDeviceLogin(code)
            }
            root.verifyCodeView.open(accountField.text.trim())
        }
        function onRAuthCodeTokenFail(code, message) {
            sg_load.dissmis()
            sg_toast.error(message)
            if (code === 5006)
                root.login()
        }
        function onRSendBindDeviceCode(code, message) {
            sg_load.dissmis()
            if (code === 1)
                root.verifyCodeView.startCountdown()
            else
                sg_toast.error(message)
        }
    }
}
