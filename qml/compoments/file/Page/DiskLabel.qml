import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"

// One disk of the disk switcher: icon, name and used volume.
Rectangle {
    id: root
    height: 50
    radius: 5
    color: mouse.pressed ? Theme.cellSelectColor : (mouse.containsMouse ? Theme.backgroundColor_hover : Theme.transparent)

    property bool selected: false
    property string diskIcon: ""
    property string diskName: ""
    property string diskSize: ""
    property int itemIndex: -1

    signal cellClicked(int index)

    Image {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        width: 35
        height: 35
        source: root.diskIcon
    }
    Column {
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        SKCutText {
            width: parent.width
            text: root.diskName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            font.bold: true
            color: root.selected ? Theme.themeColor : Theme.textColor
        }
        SKCutText {
            width: parent.width
            text: qsTr("Volume ") + root.diskSize
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 11
            color: Theme.textColor3
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.cellClicked(root.itemIndex)
    }
}
