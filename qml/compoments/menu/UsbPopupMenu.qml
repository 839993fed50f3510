import QtQuick 2.15

// Floating tool bar of the USB-disk and Samba views.
ToolViewBase {
    id: root

    ToolButtonItem { iconName: "copy"; tip_text: qsTr("Copy To"); onClicked: root.call("copyToDisk") }
    ToolButtonItem { iconName: "download"; tip_text: qsTr("Download"); onClicked: root.call("fileDownload") }
    ToolButtonItem { iconName: "delete"; tip_text: qsTr("Delete"); onClicked: root.call("usbFileDelete") }
}
