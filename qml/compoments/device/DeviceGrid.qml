import QtQuick 2.15
import Zandoril.Theme 1.0

// The signed-in account's devices.
Rectangle {
    objectName: "deviceGrid"
    color: Theme.backgroundColor

    Text {
        anchors.centerIn: parent
        text: qsTr("m_devices")
        color: Theme.textColor3
    }
}
