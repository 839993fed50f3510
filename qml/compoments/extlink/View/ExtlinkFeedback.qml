import QtQuick 2.15

// Turns a model's feedback into the window's toasts and a page's empty view.
QtObject {
    id: root
    property var model: null
    // The last toast, for a page that wants to show or check it.
    property string lastToast: ""
    property int emptyState: 0
    property string emptyMessage: ""

    signal busy(bool on)

    property Connections wiring: Connections {
        target: root.model
        ignoreUnknownSignals: true
        function onSg_showLoading() { root.busy(true) }
        function onSg_cancelLading() { root.busy(false) }
        function onSg_notifyStatus(code, message, level) {
            root.lastToast = message
            if (typeof sg_toast === "undefined")
                return
            if (level === 1)
                sg_toast.success(message)
            else if (level === 2)
                sg_toast.error(message)
            else
                sg_toast.info(message)
        }
        function onSg_DefaultStateChange(state, message) {
            root.emptyMessage = message
            root.emptyState = state
        }
    }
}
