import QtQuick 2.15

// A text its place may cut: while it is cut, it reads whole in a tool tip
// where the pointer rests on it. The tip is made only while the text is cut,
// so a long list of texts that fit pays nothing for it.
Text {
    id: root
    elide: Text.ElideRight

    Loader {
        anchors.fill: parent
        active: root.truncated
        sourceComponent: SKCutTextTip {
            source: root
        }
    }
}
