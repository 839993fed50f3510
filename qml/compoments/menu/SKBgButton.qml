import QtQuick 2.15
import Zandoril.Theme 1.0

// A coloured button of the group and share-link tool views.
Rectangle {
    id: root
    width: 80
    height: 26
    radius: 5
    color: g_end_color
    clip: true

    property color g_start_color: Theme.darkblue3
    property color g_end_color: Theme.darkblue
    property string text: qsTr("Create")

    signal clicked()

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        visible: !mouse.pressed
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: root.g_start_color }
            GradientStop { position: 1.0; color: root.g_end_color }
        }
    }

    Text {
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        color: Theme.colorWhite
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
