import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"

// A text button of the picture tool bar.
Rectangle {
    id: root
    // Wide enough for its text in every language.
    width: Math.max(80, label.implicitWidth + 2 * Theme.smallMargin)
    height: Theme.btnImgSize + 4
    radius: height / 2
    color: enabled && mouse.containsMouse ? Theme.colorBlack2 : Theme.transparent
    border.width: 1
    border.color: enabled ? Theme.colorWhite : Theme.colorLine

    property string text: ""

    signal clicked()

    SKCutText {
        id: label
        objectName: "picButtonLabel"
        anchors.fill: parent
        anchors.leftMargin: Theme.smallMargin
        anchors.rightMargin: Theme.smallMargin
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: root.text
        elide: Text.ElideRight
        color: root.enabled ? Theme.colorWhite : Theme.noticeText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixelSmall
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
