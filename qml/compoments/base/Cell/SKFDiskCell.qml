import QtQuick 2.15
import Zandoril.Theme 1.0
import ".."

// A storage root of the folder picker.
Item {
    id: root
    height: 35

    property bool selected: false
    property string diskType: ""
    property string diskName: ""
    property int isState: selected ? 2 : (mouse.containsMouse ? 1 : 0)
    property color h_color: Theme.backgroundColor_hover
    property color n_color: "transparent"
    property color s_color: Theme.cellSelectColor

    signal cellClicked(int index)

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        radius: 5
        color: root.isState === 2 ? root.s_color : (root.isState === 1 ? root.h_color : root.n_color)
        Image {
            id: icon
            width: 22
            height: 22
            anchors.left: parent.left
            anchors.leftMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            source: root.diskType
        }
        SKCutText {
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.diskName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: root.selected ? Theme.themeColor : Theme.textColor
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.cellClicked(typeof index !== "undefined" ? index : -1)
    }
}
