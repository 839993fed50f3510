import QtQuick 2.15

// Floating tool bar of the recycle bin.
ToolViewBase {
    id: root

    ToolButtonItem { iconName: "delete"; tip_text: qsTr("Delete"); onClicked: root.call("fileDeletePermanently") }
    ToolButtonItem { iconName: "restore"; tip_text: qsTr("Restore"); onClicked: root.call("fileRestore") }
}
