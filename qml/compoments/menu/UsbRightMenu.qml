import QtQuick 2.15

// Context menu of the USB-disk and Samba views.
MenuBase {
    id: root
    MenuBaseItem { text: qsTr("Open"); onTriggered: root.call("fileOpen") }
    MenuBaseItem { text: qsTr("Copy To"); onTriggered: root.call("copyToDisk") }
    MenuBaseItem { text: qsTr("Download"); onTriggered: root.call("fileDownload") }
    MenuBaseItem { text: qsTr("Delete"); onTriggered: root.call("usbFileDelete") }
}
