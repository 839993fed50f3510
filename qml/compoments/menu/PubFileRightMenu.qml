import QtQuick 2.15

// Context menu of a public group's files; the page grants the entries by the
// user's authority in the group.
MenuBase {
    id: root

    property bool enableMove: false
    property bool enableRename: false
    property bool enableCopy: false
    property bool enableDelete: false

    signal menu_download()
    signal menu_move()
    signal menu_rename()
    signal menu_copy()
    signal menu_delete()

    MenuBaseItem { text: qsTr("Download"); onTriggered: root.menu_download() }
    MenuBaseItem { text: qsTr("Move"); enabled: root.enableMove; onTriggered: root.menu_move() }
    MenuBaseItem { text: qsTr("Rename"); enabled: root.enableRename; onTriggered: root.menu_rename() }
    MenuBaseItem { text: qsTr("Copy To"); enabled: root.enableCopy; onTriggered: root.menu_copy() }
    MenuBaseItem { text: qsTr("Delete"); enabled: root.enableDelete; onTriggered: root.menu_delete() }
}
