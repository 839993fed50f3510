import QtQuick 2.15

// Context menu of the shared-file views.
MenuBase {
    id: root

    property bool enableShare: false
    property bool enableDelete: false

    signal menu_download()
    signal menu_copyTo()
    signal menu_cancelShare()
    signal menu_delete()

    MenuBaseItem { text: qsTr("Download"); onTriggered: root.menu_download() }
    MenuBaseItem { text: qsTr("Copy To"); onTriggered: root.menu_copyTo() }
    MenuBaseItem { text: qsTr("Cancel share"); enabled: root.enableShare; onTriggered: root.menu_cancelShare() }
    MenuBaseItem { text: qsTr("Delete"); enabled: root.enableDelete; onTriggered: root.menu_delete() }
}
