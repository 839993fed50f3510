import QtQuick 2.15

// Context menu of the device's user groups.
MenuBase {
    id: root

    signal renameGroup()
    signal deleteGroup()

    MenuBaseItem { text: qsTr("Rename"); onTriggered: root.renameGroup() }
    MenuBaseItem { text: qsTr("Delete Group"); onTriggered: root.deleteGroup() }
}
