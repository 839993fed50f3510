import QtQuick 2.15
import Zandoril.Theme 1.0

// A small button with an icon and a text.
Rectangle {
    id: root
    height: 50
    width: 5 + 2 * margin + label.implicitWidth + img.width
    radius: 5
    border.width: 0.5
    border.color: Theme.borderColor
    color: !enabled ? clr_disable : (mouse.pressed ? clr_click : (mouse.containsMouse ? clr_enter : clr_exit))

    property string img_src: ""
    property real img_width: 14
    property real img_height: 14
    property string btn_txt: ""
    property real margin: 8
    property color txt_color: Theme.normalText
    property color clr_enter: Theme.graylight
    property color clr_exit: Theme.graylight
    property color clr_click: Theme.darkGray3
    property color clr_release: Theme.graylight
    property color clr_disable: Theme.disabledFill

    signal clicked()

    Image {
        id: img
        width: root.img_width
        height: root.img_height
        source: root.img_src
        anchors.left: parent.left
        anchors.leftMargin: root.margin
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        id: label
        text: root.btn_txt
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 11
        color: root.enabled ? root.txt_color : Theme.textColor_disabled
        anchors.left: img.right
        anchors.leftMargin: 5
        anchors.verticalCenter: parent.verticalCenter
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
