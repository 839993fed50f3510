import QtQuick 2.15
import Zandoril.Theme 1.0

// A small icon button of a list row.
Rectangle {
    id: root
    width: 24
    height: 24
    radius: 4
    color: mouse.pressed ? Theme.btnPressedColor : (mouse.containsMouse ? Theme.darkGray : Theme.transparent)

    property string icon_src: ""
    property string tip: ""

    signal clicked()

    Image {
        anchors.centerIn: parent
        width: 14
        height: 14
        source: root.icon_src
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
