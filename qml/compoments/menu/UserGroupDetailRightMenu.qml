import QtQuick 2.15

// Context menu of the members of a user group.
MenuBase {
    id: root

    property bool enableRenmae: false // kept: the group pages bind this name

    signal renameUser()
    signal deleteUser()

    MenuBaseItem { text: qsTr("Rename Alias"); enabled: root.enableRenmae; onTriggered: root.renameUser() }
    MenuBaseItem { text: qsTr("Delete User"); onTriggered: root.deleteUser() }
}
