import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// A clickable tab button, filled while active.
Rectangle {
    id: root
    width: label.implicitWidth + 28
    height: 28
    radius: height / 2
    color: active ? Theme.themeColor : Theme.colorWhite
    border.color: active ? Theme.themeColor : Theme.lineColor
    property string text: ""
    property bool active: false

    signal clicked()

    BaseText {
        id: label
        anchors.centerIn: parent
        text: root.text
        color: root.active ? Theme.colorWhite : Theme.textColor2
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
