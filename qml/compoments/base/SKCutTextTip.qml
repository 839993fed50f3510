import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import Zandoril.Theme 1.0

// A text its place cuts (a long failure reason) is read whole where the
// pointer rests on it: a tool tip beside the pointer, wrapped, inside the
// window. Lay it over the text, or over the column that holds it (anchors.fill),
// as the last child: it sees the pointer above the text, which takes the hover
// from the areas below it (styled text does), and lets every click through.
Item {
    id: root
    // The text that may be cut.
    property Text source: null
    // The tool tip's own name, for whoever looks for it.
    property string tipName: ""
    readonly property alias hovered: hover.hovered
    readonly property alias tip: tip

    HoverHandler {
        id: hover
    }

    ToolTip {
        id: tip
        objectName: root.tipName
        visible: root.source !== null && root.source.truncated && hover.hovered
        delay: 800
        // Wide enough for a reason, wrapped past that.
        width: Math.min(implicitWidth, 420)
        font.family: Theme.fontFamily
        font.pixelSize: 12
        text: root.source ? root.source.text : ""
        // Beside the pointer, moved left as far as it must to fit the window
        // (a tip that does not fit would be flipped to the other side).
        onAboutToShow: {
            var fits = root.Window.width - tip.rightMargin - root.mapToItem(null, 0, 0).x - tip.width
            tip.x = Math.max(0, Math.min(hover.point.position.x + Theme.tipPointerGap, fits))
            tip.y = hover.point.position.y + Theme.tipPointerGap
        }
        contentItem: Text {
            text: tip.text
            textFormat: root.source && root.source.textFormat === Text.StyledText ? Text.StyledText : Text.PlainText
            wrapMode: Text.Wrap
            font: tip.font
            color: Theme.textColor
        }
    }
}
