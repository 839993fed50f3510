.pragma library

// The answer of a dialog that acts on a list's selection: it acts on what was
// selected when the dialog opened, whatever the list does under it (a reload
// empties the selection). held(list, action[, picked]) takes the list's
// selection now, or picked (a snapshot taken earlier: the rows a menu was
// opened on), and gives a function that runs action, with the answer's
// arguments, on it.
function held(list, action, picked) {
    if (!list)
        return function() {}
    if (picked === undefined || picked === null)
        picked = list.selectionSnapshot()
    return function() {
        var args = arguments
        list.actOn(picked, function() { action.apply(null, args) })
    }
}
