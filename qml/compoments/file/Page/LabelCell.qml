import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"

// One label of the label picker: a click ticks it.
Rectangle {
    id: root
    height: 50
    color: selected ? Theme.cellSelectColor : hovered ? Theme.backgroundColor_hover : Theme.colorWhite

    property bool selected: false
    property string icon: ""
    property string name: ""
    property string time: ""
    property bool hovered: mouse.containsMouse
    signal clicked()

    SKImgCheckBox {
        id: box
        width: 40
        anchors.verticalCenter: parent.verticalCenter
        checked: root.selected
        enabled: false
    }
    Image {
        id: picture
        anchors.left: box.right
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        source: root.icon
    }
    SKCutText {
        anchors.left: picture.right
        anchors.leftMargin: 10
        anchors.right: timeText.left
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideMiddle
        text: root.name
        color: Theme.textColor
        font.family: Theme.fontFamily
    }
    SKCutText {
        id: timeText
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 170
        elide: Text.ElideRight
        text: root.time
        color: Theme.textColor3
        font.family: Theme.fontFamily
        font.pixelSize: 10
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
