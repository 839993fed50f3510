import QtQuick 2.15

// Floating tool bar of the members of a user group.
ToolViewBase {
    id: root

    property bool enableRename: false
    property bool enableDelete: true

    signal menu_rename()
    signal menu_delete()

    ToolButtonItem { iconName: "rename"; pressedIcon: true; tip_text: qsTr("Rename Alias"); visible: root.enableRename; onClicked: root.menu_rename() }
    ToolButtonItem { iconName: "delete"; pressedIcon: true; tip_text: qsTr("Delete User"); visible: root.enableDelete; onClicked: root.menu_delete() }
}
