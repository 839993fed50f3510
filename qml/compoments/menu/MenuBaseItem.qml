import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../base"

// One entry of a context menu.
MenuItem {
    id: root
    // At least 152 wide; wider when the text would not fit beside the
    // entry's own padding (the style's), which the text's does not include.
    implicitWidth: Math.max(152, contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: 35
    height: visible ? 35 : 0

    contentItem: SKCutText {
        leftPadding: 12
        rightPadding: 12
        text: root.text
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixel
        // An entry that can be chosen reads in the text colour; one that
        // cannot is a lighter grey, still legible, so the two never look alike.
        color: !root.enabled ? Theme.textColor_disabled : (root.highlighted ? Theme.normalblue : Theme.textColor)
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 152
        implicitHeight: 35
        color: root.highlighted ? Qt.rgba(45 / 255, 164 / 255, 1, 0.06) : Theme.transparent
    }
}
