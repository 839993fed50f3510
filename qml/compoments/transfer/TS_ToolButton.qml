import QtQuick 2.15
import Zandoril.Theme 1.0

// A button of the transfer tool bars: an icon and a text, grey when disabled.
Rectangle {
    id: root
    height: Theme.menuBarButtonHeight
    width: label.implicitWidth + (icon.visible ? icon.width + 6 : 0) + 20
    radius: 4
    border.width: 1
    border.color: Theme.frameLine
    color: !enabled ? Theme.disabledFill : (mouse.pressed ? Theme.darkGray3 : (mouse.containsMouse ? Theme.backgroundColor_hover
                                                                                                  : Theme.colorWhite))

    property string text: ""
    property string icon_src: ""
    readonly property bool hovered: mouse.containsMouse

    signal clicked()

    Image {
        id: icon
        visible: root.icon_src !== ""
        width: 14
        height: 14
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        source: root.icon_src
    }
    Text {
        id: label
        anchors.left: icon.visible ? icon.right : parent.left
        anchors.leftMargin: icon.visible ? 6 : 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: root.enabled ? Theme.textColor2 : Theme.textColor_disabled
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
