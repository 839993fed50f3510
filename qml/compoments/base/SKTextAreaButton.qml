import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0

// A multi-line input with an action at its right ("Clear" by default).
Rectangle {
    id: root
    height: 80
    radius: 5
    border.width: 1
    border.color: area.activeFocus ? Theme.themeColor : Theme.lineColor

    property alias text: area.text
    property alias textColor: area.color
    property alias placeholderText: area.placeholderText
    property alias placeholderTextColor: area.placeholderTextColor
    property alias length: area.length
    property bool isEventBack: false
    property string btnTitle: qsTr("Clear")

    signal eventBack()

    function action() {
        if (isEventBack)
            eventBack()
        else
            area.text = ""
    }

    ScrollView {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: btn.left
        anchors.margins: 5
        TextArea {
            id: area
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.textColor
            background: null
        }
    }
    Item {
        id: btn
        width: 50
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
