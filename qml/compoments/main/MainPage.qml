import QtQuick 2.15
import Zandoril.Theme 1.0

// The page of one opened device.
Rectangle {
    objectName: "mainPage"
    color: Theme.backgroundColor

    property var deviceInfo: ({})
    property bool isLocalLogin: false

    Text {
        anchors.centerIn: parent
        text: deviceInfo.deviceOwnerName ? deviceInfo.deviceOwnerName : ""
        color: Theme.textColor3
    }
}
