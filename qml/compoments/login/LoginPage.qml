import QtQuick 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0

// Sign-in page: feature slides on the left, the login panel on the right, and
// the two dialogs of the computer's verification (image captcha, bind code).
Rectangle {
    id: loginPage
    objectName: "loginPage"
    color: Theme.colorWhite

    readonly property alias userModel: userModel

    // After a cloud login the window shows the main layout.
    function loginFinished() {
        mainWindow.showMainLayout()
    }

    UserModel {
        id: userModel
        user: zrUserMgr
    }

    PlayPicture {
        id: slides
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: parent.width / 2
    }

    LoginPanel {
        id: panel
        anchors.left: slides.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        model: userModel
        imgCodeView: imgCodeView
        verifyCodeView: verifyCodeView
        onLoginDone: loginPage.loginFinished()
    }

    ImgCodeAlertView {
        id: imgCodeView
        objectName: "imgCodeView"
    }

    VerifyCodeView {
        id: verifyCodeView
        objectName: "verifyCodeView"
    }
}
