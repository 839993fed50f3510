import QtQuick 2.15
import Zandoril.Theme 1.0

// A round button with an arrow over the picture.
Rectangle {
    id: root
    width: 54
    height: 54
    radius: width / 2
    color: mouse.containsMouse ? Theme.colorLine : Theme.colorGray

    property string icon: ""

    signal clicked()

    Image {
        anchors.centerIn: parent
        width: Theme.btnImgSize
        height: Theme.btnImgSize
        source: root.icon
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
