import QtQuick 2.15
import Zandoril.Theme 1.0

// An entry of a side menu: icon and text, normal, hovered or selected.
Rectangle {
    id: root
    height: 30
    radius: 5
    color: selected ? s_color : (isState === 1 ? h_color : n_color)

    property bool selected: false
    property int isState: selected ? 2 : (mouse.containsMouse ? 1 : 0)
    property bool isActive: false
    property string img_on: ""
    property string img_off: ""
    property int fontSize: 12
    property real imgSize: 14
    property real marin: 5
    property real padding: 8
    property color txt_s_color: Theme.themeColor
    property color txt_n_color: Theme.textColor2
    property color s_color: Theme.cellSelectColor
    property color h_color: Theme.backgroundColor_hover
    property color n_color: "transparent"
    property string text: ""

    signal menuClicked()

    Image {
        id: icon
        width: root.imgSize
        height: root.imgSize
        anchors.left: parent.left
        anchors.leftMargin: root.marin
        anchors.verticalCenter: parent.verticalCenter
        source: root.selected ? root.img_on : root.img_off
    }
    SKCutText {
        anchors.left: icon.right
        anchors.leftMargin: root.padding
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: root.fontSize
        color: root.selected ? root.txt_s_color : root.txt_n_color
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onPressed: if (root.isActive) root.selected = true
        onReleased: if (root.isActive) root.selected = false
        onCanceled: if (root.isActive) root.selected = false
        onClicked: root.menuClicked()
    }
}
