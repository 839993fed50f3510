import QtQuick 2.15

// Floating tool bar of the safe box.
ToolViewBase {
    id: root

    property bool isHiddenRename: true

    ToolButtonItem { iconName: "download"; tip_text: qsTr("Download"); onClicked: root.call("fileDownload") }
    ToolButtonItem { iconName: "rename"; tip_text: qsTr("Rename"); visible: !root.isHiddenRename; onClicked: root.call("fileRename") }
    ToolButtonItem { iconName: "delete"; tip_text: qsTr("Delete"); onClicked: root.call("fileDelete") }
    ToolButtonItem { iconName: "move"; tip_text: qsTr("Move"); onClicked: root.call("fileMoveInSafeBox") }
    ToolButtonItem { iconName: "moveout"; tip_text: qsTr("Move Out"); onClicked: root.call("fileMoveOutSafeBox") }
}
