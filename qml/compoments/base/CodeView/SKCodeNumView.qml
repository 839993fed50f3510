import QtQuick 2.15
import Zandoril.Theme 1.0

// One digit cell: empty, current (blinking cursor) or filled (a dot).
Item {
    id: root
    width: 40
    height: 40

    property int showType: -1
    property real margin: 10

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: root.showType === 0 ? Theme.themeColor : Theme.lineColor
    }
    Rectangle {
        id: cursor
        visible: root.showType === 0 && blinkOn
        property bool blinkOn: true
        width: 2
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: root.margin
        anchors.bottomMargin: root.margin
        color: Theme.themeColor
        Timer {
            interval: 500
            repeat: true
            running: root.showType === 0 && root.visible
            onTriggered: cursor.blinkOn = !cursor.blinkOn
        }
    }
    Rectangle {
        visible: root.showType === 1
        width: 8
        height: 8
        radius: 4
        anchors.centerIn: parent
        color: Theme.textColor
    }
}
