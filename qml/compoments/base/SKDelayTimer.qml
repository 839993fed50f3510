import QtQuick 2.15

// Runs only the last of several callbacks, 2000 ms after the last call.
Timer {
    id: root
    interval: 2000
    repeat: false

    property var cb_func: null

    function delay(cb) {
        cb_func = cb
        restart()
    }
    function cancel() {
        cb_func = null
        stop()
    }

    onTriggered: {
        if (typeof cb_func === "function")
            cb_func()
    }
}
