import QtQuick 2.15

// Floating tool bar of a share link's file list.
ToolViewBase {
    id: root

    property bool enableOpen: true
    property bool enableDownload: true

    signal menu_open()
    signal menu_download()

    ToolButtonItem { iconName: "download"; pressedIcon: true; tip_text: qsTr("Download"); onClicked: root.menu_download() }
}
