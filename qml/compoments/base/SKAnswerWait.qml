import QtQuick 2.15

// What a dialog that creates or renames waits on once its OK has handed the
// name on: the answer to its own request, which the list it went to names
// when it has said it (sg_answered). A success lets the dialog close;
// anything else (the device's refusal, the network) leaves it open with what
// the user typed, to mend or to cancel. Another answer of the same list (a
// page, another action) is not this dialog's.
QtObject {
    id: root
    property bool waiting: false
    // The list listened to while waiting, and the request waited for.
    property var list: null
    property var request: null
    // success: the list said the action was done.
    signal answered(bool success)

    function heard(answeredRequest, success) {
        if (!waiting || answeredRequest !== request)
            return
        stop()
        answered(success)
    }
    // Runs operation, which hands the dialog's values to target (a list), as
    // a request of its own, and waits for that request's answer. The wait
    // starts before anything goes: a list may answer at once (offline).
    function send(target, operation) {
        stop()
        if (!target)
            return
        list = target
        request = target.newRequest()
        list.sg_answered.connect(heard)
        waiting = true
        target.sendAs(request, operation)
    }
    function stop() {
        // A list that has gone took its connection with it.
        if (list && list.sg_answered)
            list.sg_answered.disconnect(heard)
        list = null
        request = null
        waiting = false
    }

    Component.onDestruction: stop()
}
