import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// One device of the grid: picture, name, reachability and serial number. A
// double click opens the device; while one opens, the other cells wait.
Rectangle {
    id: root
    objectName: "deviceCell"
    radius: Theme.radius
    color: hover.containsMouse && enabled ? Theme.backgroundColor_hover : Theme.colorWhite
    border.width: 1
    border.color: Theme.lineColor
    enabled: connecting !== 0
    opacity: enabled ? 1 : 0.5

    property string icon: ""
    property string name: ""
    property string serial: ""
    property bool reachable: false
    // -1 nothing opens, 1 this device opens, 0 another one does.
    property int connecting: -1

    signal open()

    Image {
        id: picture
        anchors.top: parent.top
        anchors.topMargin: 18
        anchors.horizontalCenter: parent.horizontalCenter
        width: 60
        height: 72
        source: root.icon
    }
    Row {
        id: nameRow
        anchors.top: picture.bottom
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6
        width: Math.min(implicitWidth, root.width - 20)
        Rectangle {
            objectName: "statusDot"
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: root.reachable ? "#34C759" : Theme.errorText
        }
        BaseText {
            width: Math.min(implicitWidth, root.width - 34)
            text: root.name
            font.pixelSize: 14
            color: root.connecting === 1 ? Theme.themeColor : Theme.textColor
        }
    }
    BaseText {
        anchors.top: nameRow.bottom
        anchors.topMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, root.width - 20)
        text: root.connecting === 1 ? qsTr("Connecting...") : root.serial
        color: root.connecting === 1 ? Theme.themeColor : Theme.textColor3
        font.pixelSize: Theme.fontPixelSmall
    }
    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onDoubleClicked: root.open()
    }
}
