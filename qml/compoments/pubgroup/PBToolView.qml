import QtQuick 2.15
import "../file/Page"

// The tool bar of the public groups: "Create" on the group list; inside a
// group, for those who may change its files (its owner and editors), the
// upload menu and "New Folder"; refresh, and on the folder pages the search
// box.
PG_MenuPanel {
    id: root
    objectName: "pubGroupTool"

    // The stack depth: 1 the group list, more inside a group.
    property int depth: 1
    // Whether the user may change the files of the group shown (its page's
    // mayAdd); never on the group list.
    property bool mayChange: false

    showBtn: depth === 1 || mayChange
    showUp: depth > 1 && mayChange
    btn_title: depth === 1 ? qsTr("Create") : qsTr("New Folder")
    search_visible: depth > 1
}
