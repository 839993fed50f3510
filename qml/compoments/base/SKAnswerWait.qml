import QtQuick 2.15

// What a dialog that creates or renames waits on once its OK has handed the
// name on: the answer of the list the action went to, which every list gives
// as its next toast. A success lets the dialog close; anything else (the
// device's refusal, the network) leaves it open with what the user typed, to
// mend or to cancel.
QtObject {
    id: root
    property bool waiting: false
    // The list listened to while waiting.
    property var list: null
    // success: the list said the action was done.
    signal answered(bool success)

    function heard(code, message, level) {
        if (!waiting)
            return
        stop()
        answered(level === 1)
    }
    function waitFor(target) {
        stop()
        if (!target)
            return
        list = target
        list.sg_notifyStatus.connect(heard)
        waiting = true
    }
    function stop() {
        // A list that has gone took its connection with it.
        if (list && list.sg_notifyStatus)
            list.sg_notifyStatus.disconnect(heard)
        list = null
        waiting = false
    }

    Component.onDestruction: stop()
}
