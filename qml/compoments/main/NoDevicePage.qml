import QtQuick 2.15
import Zandoril.Theme 1.0

// Shown on the right of the home tab before any other page.
Rectangle {
    objectName: "noDevicePage"
    color: Theme.colorWhite

    Column {
        anchors.centerIn: parent
        spacing: 10
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/compoments/main/Image/no_device@2x.png"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("No_device")
            color: Theme.textColor3
        }
    }
}
