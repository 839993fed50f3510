import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// A clickable tab title, underlined while active.
Item {
    id: root
    width: label.implicitWidth + 8
    height: 32
    property string text: ""
    property bool active: false
    property int fontSize: 13

    signal clicked()

    BaseText {
        id: label
        anchors.centerIn: parent
        text: root.text
        font.pixelSize: root.fontSize
        font.bold: root.active
        color: root.active ? Theme.themeColor : Theme.textColor2
    }
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: label.implicitWidth
        height: 2
        visible: root.active
        color: Theme.themeColor
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
