import QtQuick 2.15
import QtQml 2.15
import QtQml.Models 2.15

// A list view's rows, and whether it lets go of them: while "select all"
// pages in the rest under its cover, every page taken in would cost a frame
// of rows nobody sees, and each frame held the next page back. Held, the view
// shows a copy of the rows in sight as they were (heldDelegate draws one from
// its values), in their place and with the scroll bar as it was; a picture of
// them instead cost a frame that drew the rows twice. They come back where
// they were. A view given its model directly is left alone.
QtObject {
    id: hold

    property Flickable view: null
    property var rows: null
    property bool held: false
    property real heldY: 0
    // Draws a held row from the values copied off the row shown (model.<name>).
    property Component heldDelegate: null
    // The values a row shows (CellItemBase), copied as they are.
    readonly property var shownValues: ["selected", "fileIcon", "fileType", "fileName", "fileSize", "modifyTime",
                                        "sizeHeading", "isLove", "isShare", "isLabel"]

    // The copy shows instead of the rows.
    property bool frozen: false
    readonly property ListModel copy: ListModel {}
    property Component liveDelegate: null
    property real liveTopMargin: 0
    property real liveBottomMargin: 0

    readonly property Binding model: Binding {
        target: hold.view
        property: "model"
        value: hold.rows
        when: hold.view !== null && hold.rows !== null && !hold.frozen
        restoreMode: Binding.RestoreNone
    }
    // The rows come back and are not yet in place.
    property bool returning: false
    // Read while the rows show: held is already set when they go.
    readonly property Connections position: Connections {
        target: hold.view
        function onContentYChanged() {
            if (!hold.held && !hold.frozen && !hold.returning)
                hold.heldY = hold.view.contentY
        }
    }
    onHeldChanged: {
        if (held) {
            // Later in this turn: the list ticks its rows after its cover shows.
            Qt.callLater(hold.freeze)
        } else if (frozen) {
            thaw()
        }
    }

    // The rows in sight, in order of their rows.
    function rowsInSight() {
        var out = []
        var items = view.contentItem.children
        for (var i = 0; i < items.length; ++i) {
            var item = items[i]
            if (item.visible && item.itemIndex !== undefined && item.itemIndex >= 0
                    && item.y + item.height > view.contentY && item.y < view.contentY + view.height)
                out.push(item)
        }
        out.sort(function(a, b) { return a.itemIndex - b.itemIndex })
        return out
    }

    function freeze() {
        if (!held || frozen || view === null || rows === null || heldDelegate === null)
            return
        var shown = rowsInSight()
        if (shown.length === 0)
            return
        copy.clear()
        for (var i = 0; i < shown.length; ++i) {
            var values = {}
            for (var k = 0; k < shownValues.length; ++k)
                values[shownValues[k]] = shown[i][shownValues[k]]
            copy.append(values)
        }
        var first = shown[0]
        var last = shown[shown.length - 1]
        var step = view.cellHeight !== undefined ? view.cellHeight : last.height
        // The content above and below the copy stays as margins, so the copy
        // sits where the rows were and the scroll bar keeps its place.
        var above = first.y - view.originY
        var below = view.originY + view.contentHeight - (last.y + step)
        var y = view.contentY - first.y
        frozen = true
        liveDelegate = view.delegate
        liveTopMargin = view.topMargin
        liveBottomMargin = view.bottomMargin
        view.model = null
        view.delegate = heldDelegate
        view.topMargin = liveTopMargin + above
        view.bottomMargin = liveBottomMargin + Math.max(0, below)
        view.model = copy
        view.contentY = y
    }

    function thaw() {
        returning = true
        view.model = null
        view.delegate = liveDelegate
        view.topMargin = liveTopMargin
        view.bottomMargin = liveBottomMargin
        liveDelegate = null
        frozen = false
        copy.clear()
        Qt.callLater(hold.backToPlace)
    }

    function backToPlace() {
        returning = false
        if (held || view === null)
            return
        view.contentY = heldY
        // Fewer rows than before: not past the last one.
        view.returnToBounds()
    }
}
