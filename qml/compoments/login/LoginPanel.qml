import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// The right half of the login page: the title, the account panel and the way
// to a local account on a device of this network.
Item {
    id: root

    property var model
    property var imgCodeView
    property var verifyCodeView
    // The maker's download page of the phone application.
    readonly property string appDownloadUrl: "https://www.quorvella.net/download"

    // The panel of the last sign-in comes first; the QR-code panel the first time.
    property bool accountShown: model ? model.loginMode === 1 : false
    readonly property alias qrPanel: qrPanel

    signal loginDone()

    Column {
        anchors.centerIn: parent
        width: 320
        spacing: 24

        BaseText {
            text: qsTr("login_title")
            font.pixelSize: 26
            font.bold: true
            color: Theme.textColor
        }

        Row {
            spacing: 24
            SKLinkButton {
                objectName: "qrTab"
                text: qsTr("login_app_scan_code_title")
                link_color: root.accountShown ? Theme.textColor3 : Theme.themeColor
                hiddenLine: root.accountShown
                isButton: true
                onClicked: root.accountShown = false
            }
            SKLinkButton {
                objectName: "accountTab"
                text: qsTr("login_pwd_title")
                link_color: root.accountShown ? Theme.themeColor : Theme.textColor3
                hiddenLine: !root.accountShown
                isButton: true
                onClicked: root.accountShown = true
            }
        }

        // Both panels stay: a confirmation on the phone signs in whichever is shown.
        AppQRCode {
            id: qrPanel
            width: parent.width
            visible: !root.accountShown
            model: root.model
        }

        Account {
            id: account
            objectName: "accountPanel"
            width: parent.width
            visible: root.accountShown
            model: root.model
            imgCodeView: root.imgCodeView
            verifyCodeView: root.verifyCodeView
            onLoginDone: {
                root.model.loginMode = root.accountShown ? 1 : 0
                root.loginDone()
            }
        }

        Item {
            width: parent.width
            height: localLink.height
            SKLinkButton {
                id: localLink
                objectName: "localAccountLink"
                text: qsTr("login_local_account_tip")
                link_color: Theme.themeColor
                hiddenLine: true
                isButton: true
                onClicked: mainWindow.login()
            }
        }
    }

    SKLinkButton {
        objectName: "appDownloadLink"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        text: qsTr("login_get_more_info_tip")
        link_color: Theme.textColor3
        hiddenLine: true
        webUrl: root.appDownloadUrl
    }
}
