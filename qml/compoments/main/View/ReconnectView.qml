import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"

// What a device tab shows until its first connection: the wait, and a way to
// try again.
Rectangle {
    id: root
    objectName: "reconnectView"
    color: Theme.backgroundColor

    signal tryAgain()

    Column {
        anchors.centerIn: parent
        spacing: 12
        SKDefaultView {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 300
            height: 145
            icon_name: "network"
            text: qsTr("device connecting...")
        }
        SKLinkButton {
            objectName: "tryAgainLink"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("try again reconnect to device")
            link_color: Theme.themeColor
            font.pixelSize: 12
            hiddenLine: true
            isButton: true
            onClicked: root.tryAgain()
        }
    }
}
