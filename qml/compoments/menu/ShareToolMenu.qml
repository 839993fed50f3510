import QtQuick 2.15

// Floating tool bar of the shared-file views and the share search.
ToolViewBase {
    id: root

    property bool enableShare: false
    property bool enableDelete: false

    signal menu_download()
    signal menu_copyTo()
    signal menu_cancelShare()
    signal menu_delete()

    ToolButtonItem { iconName: "download"; pressedIcon: true; tip_text: qsTr("Download"); onClicked: root.menu_download() }
    ToolButtonItem { iconName: "copy"; pressedIcon: true; tip_text: qsTr("Copy To"); onClicked: root.menu_copyTo() }
    ToolButtonItem { iconName: "share"; pressedIcon: true; tip_text: qsTr("Cancel share"); visible: root.enableShare; onClicked: root.menu_cancelShare() }
    ToolButtonItem { iconName: "delete"; pressedIcon: true; tip_text: qsTr("Delete"); visible: root.enableDelete; onClicked: root.menu_delete() }
}
