import QtQuick 2.15
import Zandoril.Theme 1.0

// A one-line input with an action at its right ("Clear" by default).
Rectangle {
    id: root
    height: 30
    radius: 5
    border.width: 1
    border.color: input.activeFocus ? Theme.themeColor : Theme.lineColor

    property alias text: input.text
    property alias textColor: input.color
    property alias placeholderText: input.placeholderText
    property alias placeholderTextColor: input.placeholderTextColor
    property alias maximumLength: input.maximumLength
    property alias enabledInput: input.enabled
    property bool isEventBack: false
    property string btnTitle: qsTr("Clear")

    signal eventBack()

    function setTextFocus() {
        input.forceActiveFocus()
    }
    function action() {
        if (isEventBack)
            eventBack()
        else
            input.text = ""
    }

    BaseInput {
        id: input
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: btn.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }
    Item {
        id: btn
        width: 65
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        Text {
            anchors.centerIn: parent
            text: root.btnTitle
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: btnMouse.containsMouse ? Theme.themeColor : Theme.textColor3
        }
        MouseArea {
            id: btnMouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.action()
        }
    }
}
