import QtQuick 2.15
import Zandoril.Theme 1.0

// A text entry of a menu.
Rectangle {
    id: root
    width: label.implicitWidth + 2 * margin
    height: 30
    color: isState === 1 ? s_color : n_color

    property int isState: 0
    property real margin: 5
    property int fontSize: 12
    property color txt_s_color: Theme.themeColor
    property color txt_n_color: Theme.textColor2
    property color s_color: Qt.rgba(45 / 255, 164 / 255, 1, 0.1)
    property color n_color: "transparent"
    property string text: ""

    signal menuClicked()

    SKCutText {
        id: label
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: root.margin
        anchors.rightMargin: root.margin
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: root.fontSize
        color: root.isState === 1 ? root.txt_s_color : root.txt_n_color
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: root.isState = 1
        onExited: root.isState = 0
        onClicked: root.menuClicked()
    }
}
