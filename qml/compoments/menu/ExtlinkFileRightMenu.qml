import QtQuick 2.15

// Context menu of a share link's file list: open and download the entry.
MenuBase {
    id: root

    property bool enableOpen: true

    signal menu_open()
    signal menu_download()

    MenuBaseItem { text: qsTr("Open"); enabled: root.enableOpen; onTriggered: root.menu_open() }
    MenuBaseItem { text: qsTr("Download"); onTriggered: root.menu_download() }
}
