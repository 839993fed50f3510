import QtQuick 2.15

// The authority to give a member of a public group, or the member's removal.
MenuBase {
    id: root

    signal menu_manager()
    signal menu_editer()
    signal menu_browse()
    signal menu_remove()

    MenuBaseItem { text: qsTr("Manager"); onTriggered: root.menu_manager() }
    MenuBaseItem { text: qsTr("Editer"); onTriggered: root.menu_editer() }
    MenuBaseItem { text: qsTr("Brower"); onTriggered: root.menu_browse() }
    MenuBaseItem { text: qsTr("Remove"); onTriggered: root.menu_remove() }
}
