import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// Heading of a transfer list of received links; the list itself belongs to the
// transfer pages.
Rectangle {
    id: root
    color: Theme.colorWhite

    property string tip: ""
    property string icon_name: "normal"

    Rectangle {
        id: head
        width: parent.width
        height: Theme.tipBarHeight + 8
        color: Theme.backgroundColor
        Text {
            anchors.left: parent.left
            anchors.leftMargin: Theme.margin
            anchors.verticalCenter: parent.verticalCenter
            text: root.tip
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.textColor2
        }
    }
    SKDefaultView {
        anchors.centerIn: parent
        icon_name: root.icon_name
        text: qsTr("No File")
    }
}
