import QtQuick 2.15
import Zandoril.Theme 1.0

Item {
    id: root

    property string title: ""
    property bool selected: false
    property int fontSize: 12
    property real lineHeight: 1.5
    property real margin: 6

    signal clicked()

    Text {
        anchors.centerIn: parent
        text: root.title
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: root.fontSize
        color: root.selected ? "#3197FF" : "#2A2B36"
    }
    Rectangle {
        visible: root.selected
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: root.margin
        anchors.rightMargin: root.margin
        height: root.lineHeight
        color: "#3197FF"
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
