import QtQuick 2.15
import Zandoril.Core 1.0

// Context menu of the all-files, search, document and composed views and of a
// label's file list.
MenuBase {
    id: root

    property bool loveMode: false
    property bool labelMode: false
    property bool renameEnabled: false
    property bool filesOnly: true

    function refresh(ml) {
        loveMode = ml.selectIsLoves
        labelMode = ml.modelType === Common.FT_Tag
        renameEnabled = ml.selectNum === 1
        filesOnly = ml.selectIsFiles
    }

    MenuBaseItem { text: qsTr("Open"); onTriggered: root.call("fileOpen") }
    MenuBaseItem { text: qsTr("Download"); onTriggered: root.call("fileDownload") }
    MenuLine {}
    MenuBaseItem { text: qsTr("Rename"); enabled: root.renameEnabled; onTriggered: root.call("fileRename") }
    MenuBaseItem { text: qsTr("Delete"); onTriggered: root.call("fileDelete") }
    MenuBaseItem { text: qsTr("Move"); onTriggered: root.call("fileMove") }
    MenuBaseItem { text: qsTr("Copy To"); onTriggered: root.call("copyFileTo") }
    MenuLine {}
    MenuBaseItem { text: qsTr("Sharing"); onTriggered: root.call("fileSharing") }
    MenuBaseItem {
        text: root.loveMode ? qsTr("Cancel Collect") : qsTr("Collect")
        enabled: root.filesOnly
        onTriggered: root.call(root.loveMode ? "fileCancelCollect" : "fileCollect")
    }
    MenuBaseItem { text: qsTr("Add To Label"); enabled: root.filesOnly; onTriggered: root.call("fileAddToLabel") }
    MenuBaseItem { text: qsTr("Remove From Label"); enabled: root.labelMode; onTriggered: root.call("fileRemoveFromLabel") }
    MenuBaseItem { text: qsTr("Move to SafeBox"); onTriggered: root.call("fileMoveToSafeBox") }
    MenuBaseItem { text: qsTr("Create Extlink"); onTriggered: root.call("fileCreateExtlink") }
}
