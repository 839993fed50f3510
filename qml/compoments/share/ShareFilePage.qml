import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../base"
import "../file/Page"

// What the two pages of the Share tab's right side share: all shared files,
// or one user's ("accessId" set), with folders opened in place, a search, and
// the counts.
Rectangle {
    id: root
    color: Theme.backgroundColor

    property string accessId: ""
    property string userName: ""
    property bool isGrid: false
    property bool searching: false
    // The plain trail while a search is shown, to put back after it.
    property var plainTrail: []
    readonly property var topView: searching ? searchStack.currentItem : plainStack.currentItem
    readonly property var ml: topView ? topView.ml : null

    function openFolder(fileInfo) {
        var stack = searching ? searchStack : plainStack
        nav.crumbs.add(fileInfo.name)
        stack.push(dirView, { "folder": fileInfo })
    }
    function search(text) {
        if (text === "") {
            leaveSearch()
            return
        }
        if (!searching) {
            var trail = []
            for (var i = 0; i < nav.crumbs.crumbs.count; ++i)
                trail.push(nav.crumbs.crumbs.get(i).label)
            plainTrail = trail
        }
        searching = true
        nav.crumbs.clear()
        nav.crumbs.add(searchCrumb)
        nav.crumbs.add(text)
        searchStack.clear()
        searchStack.push(searchView, { "keyValue": text })
    }
    function leaveSearch() {
        searching = false
        searchStack.clear()
        tool.clearQueryText()
        nav.crumbs.clear()
        for (var i = 0; i < plainTrail.length; ++i)
            nav.crumbs.add(plainTrail[i])
    }
    // The crumbs the page names itself follow the language, as every text
    // shown does.
    readonly property string shareCrumb: qsTr("Share")
    readonly property string allCrumb: qsTr("All File")
    readonly property string searchCrumb: qsTr("Search")
    onShareCrumbChanged: retitle()
    onAllCrumbChanged: retitle()
    onSearchCrumbChanged: retitle()
    function retitle() {
        var trail = searching ? plainTrail : null
        if (searching)
            nav.crumbs.itemRename(0, searchCrumb)
        if (trail && trail.length > 1) {
            trail[0] = shareCrumb
            if (accessId === "")
                trail[1] = allCrumb
            plainTrail = trail
        } else if (!searching) {
            nav.crumbs.itemRename(0, shareCrumb)
            if (accessId === "")
                nav.crumbs.itemRename(1, allCrumb)
        }
    }
    function resetCrumbs() {
        nav.crumbs.clear()
        nav.crumbs.add(shareCrumb)
        nav.crumbs.add(root.accessId === "" ? allCrumb : root.userName)
    }
    function back() {
        var stack = searching ? searchStack : plainStack
        if (stack.depth <= 1) {
            if (searching)
                leaveSearch()
            return
        }
        nav.crumbs.remove()
        stack.pop()
    }
    // One pop down to the level's page: an immediate pop leaves the page it
    // uncovers where the push had moved it, beside the view.
    function popTo(level) {
        var stack = searching ? searchStack : plainStack
        if (stack.depth > level + 1)
            stack.pop(stack.get(level))
    }

    SH_ToolBarView {
        id: tool
        anchors.top: parent.top
        width: parent.width
        onIsGridChanged: root.isGrid = isGrid
        onRefershData: if (root.topView) root.topView.refreshData()
        onSearchKeyValue: function(value) { root.search(value) }
    }

    SH_NavView {
        id: nav
        anchors.top: tool.bottom
        width: parent.width
        onBack: root.back()
        onCrumbClicked: function(index) { root.popTo(index) }
    }

    StackView {
        id: plainStack
        objectName: "sharePlainStack"
        anchors.top: nav.bottom
        anchors.bottom: status.top
        width: parent.width
        clip: true
        visible: !root.searching
    }
    StackView {
        id: searchStack
        objectName: "shareSearchStack"
        anchors.fill: plainStack
        clip: true
        visible: root.searching
    }

    Component {
        id: allView
        SH_AllDataView {
            isGrid: root.isGrid
            onOpenFolder: function(fileInfo) { root.openFolder(fileInfo) }
        }
    }
    Component {
        id: userView
        SH_DataView {
            isGrid: root.isGrid
            accessId: root.accessId
            onOpenFolder: function(fileInfo) { root.openFolder(fileInfo) }
        }
    }
    Component {
        id: dirView
        SH_DirDataView {
            isGrid: root.isGrid
            onOpenFolder: function(fileInfo) { root.openFolder(fileInfo) }
        }
    }
    Component {
        id: searchView
        SH_SearchDataView {
            isGrid: root.isGrid
            onOpenFolder: function(fileInfo) { root.openFolder(fileInfo) }
        }
    }

    PG_StatusPanl {
        id: status
        anchors.bottom: parent.bottom
        width: parent.width
        ml: root.ml
    }

    Component.onCompleted: {
        resetCrumbs()
        plainStack.push(root.accessId === "" ? allView : userView)
    }
}
