import QtQuick 2.15

// Context menu of the safe box.
MenuBase {
    id: root

    property bool renameEnabled: false

    function refresh(ml) {
        renameEnabled = ml.selectNum === 1
    }

    MenuBaseItem { text: qsTr("Open"); onTriggered: root.call("fileOpen") }
    MenuBaseItem { text: qsTr("Download"); onTriggered: root.call("fileDownload") }
    // kept: the catalogues carry this spelling as the source text
    MenuBaseItem { text: qsTr("Renanme"); enabled: root.renameEnabled; onTriggered: root.call("fileRename") }
    MenuBaseItem { text: qsTr("Delete"); onTriggered: root.call("fileDelete") }
    MenuBaseItem { text: qsTr("Move"); onTriggered: root.call("fileMoveInSafeBox") }
    MenuBaseItem { text: qsTr("Move out"); onTriggered: root.call("fileMoveOutSafeBox") }
}
