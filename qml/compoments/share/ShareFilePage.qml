import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../base"
import "../file/Page"

// The right side of the Share tab: all shared files, or one user's
// ("accessId" set), with folders opened in place, a search, and the counts.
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
        crumbs.add(fileInfo.name)
        (searching ? searchStack : plainStack).push(dirView, { "folder": fileInfo })
    }
    function search(text) {
        if (text === "") {
            leaveSearch()
            return
        }
        if (!searching) {
            var trail = []
            for (var i = 0; i < crumbs.crumbs.count; ++i)
                trail.push(crumbs.crumbs.get(i).label)
            plainTrail = trail
        }
        searching = true
        crumbs.clear()
        crumbs.add(qsTr("Search"))
        crumbs.add(text)
        searchStack.clear()
        searchStack.push(searchView, { "keyValue": text })
    }
    function leaveSearch() {
        searching = false
        searchStack.clear()
        tool.clearQueryText()
        crumbs.clear()
        for (var i = 0; i < plainTrail.length; ++i)
            crumbs.add(plainTrail[i])
    }
    function resetCrumbs() {
        crumbs.clear()
        crumbs.add(qsTr("Share"))
        crumbs.add(root.accessId === "" ? qsTr("All File") : root.userName)
    }
    function back() {
        var stack = searching ? searchStack : plainStack
        if (stack.depth <= 1) {
            if (searching)
                leaveSearch()
            return
        }
        crumbs.remove()
        stack.pop()
    }
    function popTo(level) {
        var stack = searching ? searchStack : plainStack
        while (stack.depth > level + 1)
            stack.pop(StackView.Immediate)
    }

    PG_MenuPanel {
        id: tool
        objectName: "shareTool"
        anchors.top: parent.top
        width: parent.width
        onIsGridChanged: root.isGrid = isGrid
        onRefershData: if (root.topView) root.topView.refreshData()
        onSearchKeyValue: function(value) { root.search(value) }
    }

    Rectangle {
        id: nav
        anchors.top: tool.bottom
        width: parent.width
        height: Theme.tipBarHeight + 12
        color: Theme.tipBarColor
        SKIconButton {
            id: backBtn
            objectName: "shareBack"
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: Theme.tipBarButtonHeight + 6
            height: Theme.tipBarButtonHeight + 6
            icon_width: Theme.tipBarButtonHeight
            icon_height: Theme.tipBarButtonHeight
            icon_url: "qrc:/compoments/file/images/back@2x.png"
            tip_text: qsTr("Back")
            onClicked: root.back()
        }
        SKCrumbsView {
            id: crumbs
            objectName: "shareCrumbs"
            anchors.left: backBtn.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: parent.height
            steupIndex: 2
            onClicked: function(index) { root.popTo(index) }
        }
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
        SH_UserDataView {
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

    CellStatusBar {
        id: status
        objectName: "shareStatus"
        anchors.bottom: parent.bottom
        width: parent.width
        totalNum: root.ml ? root.ml.fileNum : 0
        loadNum: root.ml ? root.ml.loadFileNum : 0
        selectNum: root.ml ? root.ml.selectNum : 0
    }

    Component.onCompleted: {
        resetCrumbs()
        plainStack.push(root.accessId === "" ? allView : userView)
    }
}
