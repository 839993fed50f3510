import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0

// Blue or white push button that widens to fit its text; grey while disabled.
Button {
    id: root
    width: auto_mini_width
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontPixel
    hoverEnabled: true

    property bool isWhite: false
    property real auto_mini_width: 65
    property color clr_font: isWhite ? Theme.textColor : Theme.colorWhite
    property color clr_backNormal: isWhite ? Theme.graylight : Theme.normalblue
    property color clr_backPress: isWhite ? Theme.darkblue2 : Theme.darkblue
    property color clr_boardNormal: isWhite ? Theme.borderColor : Theme.normalblue
    property color clr_boardPress: isWhite ? Theme.themeColor : Theme.darkblue

    FontMetrics {
        id: metrics
        font: root.font
    }

    function fitWidth() {
        width = Math.max(metrics.tightBoundingRect(text).width + 25, auto_mini_width)
    }
    onTextChanged: fitWidth()
    Component.onCompleted: fitWidth()

    contentItem: SKCutText {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.enabled ? root.clr_font : Theme.textColor_disabled
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: 5
        border.width: 1
        color: !root.enabled ? Theme.disabledFill : (root.down ? root.clr_backPress : root.clr_backNormal)
        border.color: !root.enabled ? Theme.disabledBorder : (root.down ? root.clr_boardPress : root.clr_boardNormal)
    }
}
