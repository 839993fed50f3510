import QtQuick 2.15

// Context menu of a public group the user belongs to without owning it.
MenuBase {
    id: root

    signal menu_memberInfo()
    signal menu_exit()

    MenuBaseItem { text: qsTr("Member Info"); onTriggered: root.menu_memberInfo() }
    MenuBaseItem { text: qsTr("Exit"); onTriggered: root.menu_exit() }
}
