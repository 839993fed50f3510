.pragma library

// The keyboard of a dialog drawn over the window as an item (not a pop-up):
// it holds the keyboard while it shows, so that Escape reaches it whatever had
// the focus when it opened (the list behind, a field of its own), and gives the
// keyboard back to where it was when it goes, so that a dialog under it takes
// Escape again. The dialog keeps what it took in its property focusBefore.

function within(dialog, item) {
    for (var up = item; up; up = up.parent) {
        if (up === dialog)
            return true
    }
    return false
}

// focused: the window's active focus item now.
function take(dialog, focused) {
    if (within(dialog, focused))
        return
    dialog.focusBefore = focused || null
    dialog.forceActiveFocus()
}

function giveBack(dialog, focused) {
    var before = dialog.focusBefore
    dialog.focusBefore = null
    // Another dialog shown over it since keeps the keyboard.
    if (before && before.visible && (!focused || within(dialog, focused)))
        before.forceActiveFocus()
}

// The close button of a dialog's head under item (AlertHeadView's), shown.
function closeButton(item) {
    if (!item || !item.visible)
        return null
    if (item.objectName === "alertHeadClose")
        return item
    var children = item.children
    for (var i = 0; i < children.length; ++i) {
        var found = closeButton(children[i])
        if (found)
            return found
    }
    return null
}

// The keyboard is in a dialog: a pop-up (the window's overlay) or a dialog
// drawn on the window's dialog layer.
function inDialog(item) {
    for (var up = item; up; up = up.parent) {
        if (up.objectName === "shadeLayer" || String(up).indexOf("QQuickOverlay") === 0)
            return true
    }
    return false
}
