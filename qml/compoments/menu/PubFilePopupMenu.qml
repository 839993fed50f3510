import QtQuick 2.15

// Floating tool bar of a public group's files.
ToolViewBase {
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

    ToolButtonItem { iconName: "download"; pressedIcon: true; tip_text: qsTr("Download"); onClicked: root.menu_download() }
    ToolButtonItem { iconName: "move"; pressedIcon: true; tip_text: qsTr("Move"); visible: root.enableMove; onClicked: root.menu_move() }
    ToolButtonItem { iconName: "rename"; pressedIcon: true; tip_text: qsTr("Rename"); visible: root.enableRename; onClicked: root.menu_rename() }
    ToolButtonItem { iconName: "copy"; pressedIcon: true; tip_text: qsTr("Copy To"); visible: root.enableCopy; onClicked: root.menu_copy() }
    ToolButtonItem { iconName: "delete"; pressedIcon: true; tip_text: qsTr("Delete"); visible: root.enableDelete; onClicked: root.menu_delete() }
}
