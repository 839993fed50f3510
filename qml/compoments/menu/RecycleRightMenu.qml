import QtQuick 2.15

// Context menu of the recycle bin.
MenuBase {
    id: root
    MenuBaseItem { text: qsTr("Restore File"); onTriggered: root.call("fileRestore") }
    MenuBaseItem { text: qsTr("Delete Permanently"); onTriggered: root.call("fileDeletePermanently") }
}
