import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../base"

// The rows of a list as a list; the model is the list model itself, so the
// view pulls pages as it scrolls.
ListView {
    id: root
    clip: true
    focus: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: SKScrollBar { id: bar }

    // The list's rows, and whether they are let go of: while "select all"
    // pages in the rest under its cover, every page taken in would cost a
    // frame of rows nobody sees, and each frame held the next page back.
    // They come back where they were.
    property var rows: null
    property bool held: false
    property real heldY: 0
    model: held ? null : rows
    // Read before the rows go: held is already set when they do.
    onContentYChanged: if (!held) heldY = contentY
    onHeldChanged: {
        if (!held)
            Qt.callLater(function() {
                root.contentY = root.heldY
                // Fewer rows than before: not past the last one.
                root.returnToBounds()
            })
    }

    function scrollTop() { positionViewAtBeginning() }
    function scrollBottom() { positionViewAtEnd() }
}
