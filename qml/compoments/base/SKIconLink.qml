import QtQuick 2.15
import Zandoril.Theme 1.0

// A crumb: a text followed by an arrow icon.
Rectangle {
    id: root
    height: 50
    width: label.width + icon.width + 3 * 2.5
    color: mouse.containsMouse ? clr_enter : clr_exit

    property string icon_url: ""
    property real icon_width: 12
    property real icon_height: 12
    property string link_txt: ""
    property color clr_enter: Theme.backgroundColor
    property color clr_exit: "transparent"

    signal clicked()

    SKCutText {
        id: label
        x: 2.5
        anchors.verticalCenter: parent.verticalCenter
        text: root.link_txt
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.normalText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixel
        font.underline: mouse.containsMouse
        Component.onCompleted: {
            if (implicitWidth > 150)
                width = 150
        }
    }
    Image {
        id: icon
        anchors.left: label.right
        anchors.leftMargin: 2.5
        anchors.verticalCenter: parent.verticalCenter
        width: root.icon_width
        height: root.icon_height
        source: root.icon_url
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
