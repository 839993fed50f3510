.pragma library
.import "../../base/js/selection.js" as Selection

// Wording and pictures shared by the transfer pages.

function escapeHtml(s) {
    return String(s).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
}

// The picture of a file type; typeName is the media type's name as zrComm
// gives it ("folder", "image", "pdf" ...).
function iconOf(typeName) {
    return "qrc:/compoments/base/Image/fileType/type_" + (typeName ? typeName : "unknown") + "@2x.png"
}

// The state of a queue row in words (styled text: the failure text of a
// folder ends in a link to its failed files).
function statusText(status, isDown, writeSize, speed, msg, fileType, linkColor) {
    switch (status) {
    case 1:
        if (!isDown && Number(writeSize) === 0)
            return qsTr("File Parsing")
        return escapeHtml(speed)
    case 2:
        return qsTr("Waiting")
    case 3:
        // Why it waits, when the model knows (its tab closed under it).
        return msg ? escapeHtml(msg) : qsTr("Pause")
    case 4:
        var failed = isDown ? qsTr("Download failed") : qsTr("Upload failed")
        // The separator is the language's own (a full-width comma in Chinese).
        if (fileType === 5)
            return qsTr("%1, %2", "a failure, then the link to its details").arg(escapeHtml(failed))
                    .arg("<font color=\"" + linkColor + "\">" + escapeHtml(qsTr("File Detail")) + "</font>")
        return escapeHtml(qsTr("%1, %2", "a failure, then why").arg(failed).arg(msg))
    case 5:
        return qsTr("Finish")
    default:
        return qsTr("Waiting")
    }
}

// How far a list that ends at bottomY (in panel's coordinates) stops short so
// that the floating copy notice, while it shows, lies below its last row and
// hides none of the rows' buttons; 0 when there is no notice or it is hidden.
// The caller's binding follows the panel's size through bottomY.
function roomForNotice(notice, panel, bottomY, gap) {
    if (!notice || !notice.visible || !panel)
        return 0
    return Math.max(0, bottomY - notice.mapToItem(panel, 0, 0).y + gap)
}

// A question about the rows chosen in list: ask(answer, count) shows it,
// naming how many it is about, and its answer runs action on the rows chosen
// when it opened, by id, whatever the list does meanwhile (a finish reloads a
// running queue). With none chosen, or while "select all" still reads the
// list, nothing is asked and the list says so.
function askOnChosen(list, ask, action) {
    var held = list.selectionSnapshot()
    if (list.holdsRows(held))
        ask(Selection.held(list, action, held), list.heldCount(held))
}

// Whether a tool bar shows the buttons of the chosen rows (shown: it does
// now). It takes them as soon as a row is chosen, and gives them back only
// while the pointer is not on the bar: a finish or reload that empties the
// choice never turns the button under the pointer into its "all" twin.
function barShowsChoice(shown, chosen, pointed) {
    return chosen || (shown && pointed)
}

// Shows a list's message on toast at its level (1 success, 2 error, else info).
function say(toast, level, message) {
    if (level === 1)
        toast.success(message)
    else if (level === 2)
        toast.error(message)
    else
        toast.info(message)
}
