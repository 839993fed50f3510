import QtQuick 2.15
import "../file/Page"

// The tool bar of the public groups: "Create" on the group list; inside a
// group, for its editors, the upload menu and "New Folder"; refresh, and on
// the folder pages the search box.
PG_MenuPanel {
    id: root
    objectName: "pubGroupTool"

    // The stack depth: 1 the group list, more inside a group.
    property int depth: 1
    // The user's right in the group shown (1 editor).
    property int authType: 2

    showBtn: depth === 1 || authType === 1
    showUp: depth > 1 && authType === 1
    btn_title: depth === 1 ? qsTr("Create") : qsTr("New Folder")
    search_visible: depth > 1
}
