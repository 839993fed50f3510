import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../../base"

// The safe box without a password: the way to set one.
Rectangle {
    id: root
    color: Theme.backgroundColor
    signal startup()

    Column {
        anchors.centerIn: parent
        width: root.width / 2
        spacing: 16
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/compoments/base/Image/default/default_safe@2x.png"
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Welcome to the Safe Box")
            color: Theme.textColor
        }
        SKButton {
            objectName: "startupButton"
            anchors.horizontalCenter: parent.horizontalCenter
            height: 30
            text: qsTr("Startup The Safe Box")
            onClicked: root.startup()
        }
    }
}
