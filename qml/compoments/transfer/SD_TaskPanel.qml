import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../base"

// The list of one tab of the device-run downloads: column titles, rows,
// busy overlay, empty state and toasts of its model.
Item {
    id: root

    // SmartDownModel or SmartDownFinishModel.
    property QtObject sdModel: null
    property alias rowDelegate: list.delegate
    readonly property alias list: list

    TS_ListHeader {
        id: columns
        width: parent.width
        isAll: root.sdModel !== null && root.sdModel.isAll
        onAllClicked: root.sdModel.allSelect()
    }
    ListView {
        id: list
        objectName: "sdRows"
        anchors.top: columns.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: root.sdModel
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: SKScrollBar {}
    }
    SKDefaultView {
        id: emptyView
        objectName: "sdEmpty"
        anchors.centerIn: list
        visible: false
    }
    BusyIndicator {
        id: busy
        anchors.centerIn: list
        running: false
        visible: running
    }
    Connections {
        target: root.sdModel
        function onSg_showLoading() {
            busy.running = true
        }
        function onSg_cancelLading() {
            busy.running = false
        }
        function onSg_DefaultStateChange(dState, message) {
            emptyView.visible = dState !== 0
            emptyView.text = message
        }
        function onSg_notifyStatus(code, message, level) {
            if (typeof sg_toast === "undefined")
                return
            if (level === 1)
                sg_toast.success(message)
            else if (level === 2)
                sg_toast.error(message)
            else
                sg_toast.info(message)
        }
    }
}
