import QtQuick 2.15

// Context menu of the label list.
MenuBase {
    id: root

    property bool single: false

    function refresh(ml) {
        single = ml.selectNum === 1
    }

    MenuBaseItem { text: qsTr("Open"); enabled: root.single; onTriggered: root.call("fileOpen") }
    MenuBaseItem { text: qsTr("Rename"); enabled: root.single; onTriggered: root.call("renameLabel") }
    MenuBaseItem { text: qsTr("Move To SafeBox"); enabled: root.single; onTriggered: root.call("fileMoveToSafeBox") }
    MenuBaseItem { text: qsTr("Delete"); onTriggered: root.call("deleteLabel") }
}
