import QtQuick 2.15
import Zandoril.Theme 1.0

// Empty state of a page: a picture, a text and an optional action link.
Item {
    id: root
    width: 250
    // Taller when the text needs more lines: it wraps, never cut.
    height: icon.height + label.height + 8

    property string icon_name: "normal"
    property string text: qsTr("No File")
    property string btn_text: ""
    readonly property alias iconSource: icon.source

    signal actionEvent()

    Image {
        id: icon
        width: 154
        height: 120
        fillMode: Image.PreserveAspectFit
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        source: "qrc:/compoments/base/Image/default/default_" + root.icon_name + "@2x.png"
    }
    Text {
        id: label
        height: Math.max(22, implicitHeight)
        anchors.top: icon.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        text: root.text
        textFormat: Text.PlainText
        color: Theme.textColor3
        font.family: Theme.fontFamily
        font.pixelSize: 12
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }
    SKLinkButton {
        anchors.top: label.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.btn_text !== ""
        text: root.btn_text
        link_color: Theme.themeColor
        font.pixelSize: 12
        hiddenLine: true
        isButton: true
        onClicked: root.actionEvent()
    }
}
