import QtQuick 2.15
import Zandoril.Theme 1.0

// Shown on the right of the home tab before any other page: no device yet,
// and where one is added (the phone application).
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
        Text {
            objectName: "addDeviceInfo"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Info_to_add_device")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.textColor3
        }
        // Link-coloured, without an action.
        Text {
            objectName: "learnMoreText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Learn_more_device_tip")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.normalblue
        }
    }
}
