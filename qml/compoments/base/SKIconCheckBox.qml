import QtQuick 2.15
import Zandoril.Theme 1.0

// Check box with a text; the host toggles checked on clicked().
Item {
    id: root
    height: 25
    width: label.implicitWidth + img.width + padding + 2 * margin

    property bool checked: false
    property string text: ""
    property string img_on: "qrc:/compoments/base/Image/checkbox-on@2x.png"
    property string img_off: "qrc:/compoments/base/Image/checkbox-off@2x.png"
    property color txtColor: Theme.textColor
    property real margin: 0
    property real padding: 8

    signal clicked()

    Image {
        id: img
        width: 16
        height: 16
        anchors.left: parent.left
        anchors.leftMargin: root.margin
        anchors.verticalCenter: parent.verticalCenter
        source: root.checked ? root.img_on : root.img_off
    }
    Text {
        id: label
        anchors.left: img.right
        anchors.leftMargin: root.padding
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: root.txtColor
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
