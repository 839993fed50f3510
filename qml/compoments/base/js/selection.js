.pragma library

// The answer of a dialog that acts on a list's selection: it acts on what was
// selected when the dialog opened, whatever the list does under it (a reload
// empties the selection). held(list, action) takes the list's selection now
// and gives a function that runs action, with the answer's arguments, on it.
function held(list, action) {
    if (!list)
        return function() {}
    var picked = list.selectionSnapshot()
    return function() {
        var args = arguments
        list.actOn(picked, function() { action.apply(null, args) })
    }
}
