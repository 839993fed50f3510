import QtQuick 2.15
import QtQml 2.15

// A list view's rows, and whether it lets go of them: while "select all"
// pages in the rest under its cover, every page taken in would cost a frame
// of rows nobody sees, and each frame held the next page back. They come
// back where they were. A view given its model directly is left alone.
QtObject {
    id: hold

    property Flickable view: null
    property var rows: null
    property bool held: false
    property real heldY: 0

    readonly property Binding model: Binding {
        target: hold.view
        property: "model"
        value: hold.held ? null : hold.rows
        when: hold.view !== null && hold.rows !== null
        restoreMode: Binding.RestoreNone
    }
    // Read before the rows go: held is already set when they do.
    readonly property Connections position: Connections {
        target: hold.view
        function onContentYChanged() {
            if (!hold.held)
                hold.heldY = hold.view.contentY
        }
    }
    onHeldChanged: {
        if (!held && view !== null)
            Qt.callLater(function() {
                hold.view.contentY = hold.heldY
                // Fewer rows than before: not past the last one.
                hold.view.returnToBounds()
            })
    }
}
