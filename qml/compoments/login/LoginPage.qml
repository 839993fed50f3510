import QtQuick 2.15
import Zandoril.Theme 1.0

// Sign-in page. Only the offline-account entry is here so far.
Rectangle {
    objectName: "loginPage"
    color: Theme.colorWhite

    Column {
        anchors.centerIn: parent
        spacing: 20

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("login_title")
            font.pixelSize: 24
            color: Theme.textColor
        }
        Text {
            objectName: "localAccountLink"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("login_local_account_tip")
            color: Theme.themeColor
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: mainWindow.login()
            }
        }
    }
}
