import QtQuick 2.15

// Context menu of a public group the user owns.
MenuBase {
    id: root

    signal menu_addMember()
    signal menu_manager()
    signal menu_rename()
    signal menu_delete()

    MenuBaseItem { text: qsTr("Add Member"); onTriggered: root.menu_addMember() }
    MenuBaseItem { text: qsTr("Manager"); onTriggered: root.menu_manager() }
    MenuBaseItem { text: qsTr("Rename"); onTriggered: root.menu_rename() }
    MenuBaseItem { text: qsTr("Delete"); onTriggered: root.menu_delete() }
}
