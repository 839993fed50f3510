import QtQuick 2.15
import Zandoril.Theme 1.0

// Devices found on the local network for a local login.
Rectangle {
    objectName: "deviceLocalPage"
    color: Theme.backgroundColor

    Text {
        anchors.centerIn: parent
        text: qsTr("m_locals")
        color: Theme.textColor3
    }
}
