import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// The line naming the list below it.
Rectangle {
    height: Theme.tipBarHeight + 6
    color: Theme.tipBarColor

    property alias text: label.text

    SKCutText {
        id: label
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: Theme.textColor2
    }
}
