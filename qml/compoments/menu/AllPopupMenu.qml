import QtQuick 2.15

// Floating tool bar of the all-files, search, document and composed views.
ToolViewBase {
    id: root

    property bool isHiddenLove: false
    property bool isHiddenLable: false
    property bool isCollect: false
    property bool isLabel: false
    property bool isHiddenRename: true // kept: the pages bind it, the bar never shows rename

    ToolButtonItem { iconName: "download"; tip_text: qsTr("Download"); onClicked: root.call("fileDownload") }
    ToolButtonItem { iconName: "rename"; tip_text: qsTr("Rename"); visible: false; onClicked: root.call("fileRename") }
    ToolButtonItem { iconName: "link"; tip_text: qsTr("Create Share Extlink"); onClicked: root.call("fileCreateExtlink") }
    ToolButtonItem { iconName: "delete"; tip_text: qsTr("Delete"); onClicked: root.call("fileDelete") }
    ToolButtonItem { iconName: "move"; tip_text: qsTr("Move"); onClicked: root.call("fileMove") }
    ToolButtonItem { iconName: "copy"; tip_text: qsTr("Copy To"); onClicked: root.call("copyFileTo") }
    ToolButtonItem { iconName: "share"; tip_text: qsTr("Sharing"); onClicked: root.call("fileSharing") }
    ToolButtonItem {
        iconName: root.isCollect ? "love_fill" : "love"
        tip_text: root.isCollect ? qsTr("Cancel Collect") : qsTr("Collect")
        visible: !root.isHiddenLove
        onClicked: root.call(root.isCollect ? "fileCancelCollect" : "fileCollect")
    }
    ToolButtonItem {
        iconName: "label"
        tip_text: root.isLabel ? qsTr("Remove From Label") : qsTr("Add To Label")
        visible: !root.isHiddenLable
        onClicked: root.call(root.isLabel ? "fileRemoveFromLabel" : "fileAddToLabel")
    }
    ToolButtonItem { iconName: "safebox"; tip_text: qsTr("Move To SafeBox"); onClicked: root.call("fileMoveToSafeBox") }
}
