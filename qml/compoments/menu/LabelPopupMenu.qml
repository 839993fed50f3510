import QtQuick 2.15

// Floating tool bar of the label list.
ToolViewBase {
    id: root

    property bool isShowRename: false
    property bool isShowSafeBox: false

    ToolButtonItem { iconName: "rename"; tip_text: qsTr("Rename"); visible: root.isShowRename; onClicked: root.call("renameLabel") }
    ToolButtonItem { iconName: "safebox"; tip_text: qsTr("Move To SafeBox"); visible: root.isShowSafeBox; onClicked: root.call("fileMoveToSafeBox") }
    ToolButtonItem { iconName: "delete"; tip_text: qsTr("Delete"); onClicked: root.call("deleteLabel") }
}
