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

// A dialog, picker or menu is open in the window whose content item is root:
// a pop-up shown in the window's overlay (a tool tip aside: it only follows
// the pointer and takes nothing), or a dialog drawn as an item that took the
// keyboard through take() (it holds focusBefore). Only shown items are walked.
function anyOpen(root) {
    if (!root || !root.visible)
        return false
    if (root.focusBefore !== undefined)
        return true
    // A tool tip's pop-up is the one that takes no hover.
    if (String(root).indexOf("QQuickPopupItem") === 0 && root.hoverEnabled !== false)
        return true
    var children = root.children
    for (var i = 0; i < children.length; ++i) {
        if (anyOpen(children[i]))
            return true
    }
    return false
}
