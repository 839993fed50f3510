import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../base"
import "../file/Page"

// The public-group tab of a device: the group list, then the folders of an
// opened group and its search results, stacked under one tool bar, one
// breadcrumb bar and one status bar.
Rectangle {
    id: root
    objectName: "pubGroupPage"
    color: Theme.backgroundColor

    property int sortType: 3
    property bool isSort: false
    property bool isSearch: false
    property int searchIndex: 0
    // The search's crumb follows the language, as every text shown does.
    property string searchKeyword: ""
    readonly property string searchCrumb: qsTr("Search %1 result").arg(searchKeyword)
    onSearchCrumbChanged: if (isSearch) nav.crumbs.itemRename(searchIndex - 1, searchCrumb)
    property bool isGrid: false
    readonly property var current: stack.currentItem
    readonly property alias stack: stack
    readonly property alias crumbs: nav.crumbs
    readonly property alias detail: detail
    // Files dropped on the tab go to the group folder on top (none on the
    // group list), unless the user may only view that group.
    readonly property var dropFolder: current && current.dropFolder !== undefined ? current.dropFolder : undefined
    readonly property string dropRefusal: current && current.dropRefusal ? current.dropRefusal : ""

    PubGroupDetialModel {
        id: detail
        objectName: "groupDetail"
        zr: zrTab.zrDevice
    }
    // The user's right in the opened group as last shown (-1: no group open).
    property int shownRight: -1
    // The device may lower the right while the group is open: its pages
    // follow the right it gives now (the pages copy it into their group), and
    // when it no longer lets the user add, the user is told why the tools went.
    Connections {
        target: detail
        function onMemberAuthorityChanged() {
            var right = detail.memberAuthority
            if (root.shownRight >= 0 && root.shownRight < 2 && right >= 2 && stack.depth > 1)
                sg_toast.info(qsTranslate("PubGroupFileListPage", "You can only view this group, not upload to it."))
            root.shownRight = right
        }
    }
    // Asks the device for the user's right in the opened group again.
    function askRight() {
        if (stack.depth > 1)
            detail.loadData()
    }

    function openGroup(group) {
        shownRight = group.memberAuthority === undefined ? -1 : group.memberAuthority
        detail.groupInfo = group
        detail.loadData()
        nav.crumbs.add(group.gName)
        wire(stack.push(folderPage, { "groupItem": group }))
    }
    function openFolder(folder) {
        nav.crumbs.add(folder.name)
        wire(stack.push(folderPage, { "groupItem": current.groupItem, "fileItem": folder }))
        askRight()
    }
    // Folder and search pages follow the tab's sort, view and group header.
    function wire(page) {
        page.sortType = Qt.binding(function() { return root.sortType })
        page.isSort = Qt.binding(function() { return root.isSort })
        page.isGrid = Qt.binding(function() { return root.isGrid })
        page.detail = root.detail
        page.sortChanged.connect(function(sortType, isSort) {
            root.sortType = sortType
            root.isSort = isSort
        })
        page.openSubFolder.connect(root.openFolder)
        page.rightAsked.connect(root.askRight)
    }
    // Back on the group list: it shows the groups as they are now. Back on a
    // folder of the group: it shows the right the device gives now, which may
    // have changed while a folder below it was open.
    function afterPop() {
        if (stack.depth <= 1)
            groupList.refershData()
        else
            askRight()
        if (stack.depth < searchIndex) {
            tool.clearQueryText()
            isSearch = false
            searchIndex = 0
        }
    }
    function back() {
        if (stack.depth <= 1)
            return
        nav.crumbs.remove()
        stack.pop()
        afterPop()
    }
    // Back to the page at breadcrumb position index (0 is the group list), in
    // one pop: an immediate pop leaves the page it uncovers where the push had
    // moved it, beside the view.
    function popTo(index) {
        if (stack.depth > index + 1)
            stack.pop(stack.get(index))
        afterPop()
    }
    function search(text) {
        if (stack.depth < 2)
            return
        searchKeyword = text
        if (!isSearch) {
            nav.crumbs.add(searchCrumb)
            wire(stack.push(searchPage, { "groupItem": current.groupItem, "fileItem": current.fileItem, "keyword": text }))
            searchIndex = stack.depth
            isSearch = true
            return
        }
        nav.crumbs.goIndex(searchIndex - 1)
        popTo(searchIndex - 1)
        nav.crumbs.itemRename(searchIndex - 1, searchCrumb)
        current.keyword = text
        current.refershData()
    }
    // The member dialog of the opened group; as owner its "Add Member" leads on
    // to the add-member dialog.
    function openMembers() {
        var gId = detail.groupInfo.gId
        membersView.show(gId, detail.groupInfo.ower, detail.isOwer)
        membersView.accepted = function() {
            addUserView.showUser(gId)
            addUserView.accepted = function(data) { detail.editPubGroupMember(gId, 1, data.userIds) }
        }
    }
    // The folder is made in the page the dialog was opened on.
    function newFolder() {
        var page = root.current
        sg_renameView.accepted = function(name) { page.newFolder(name) }
        sg_renameView.showFile(qsTr("New Folder"), 1, qsTr("New Folder"))
    }

    PBToolView {
        id: tool
        anchors.top: parent.top
        width: parent.width
        depth: stack.depth
        mayChange: root.current ? root.current.mayAdd === true : false
        isGroup: true
        onIsGridChanged: root.isGrid = isGrid
        onNewFolder: stack.depth === 1 ? stack.currentItem.addGroup() : root.newFolder()
        onRefershData: if (root.current) root.current.refershData()
        onSearchKeyValue: function(value) { root.search(value) }
    }

    PBNavView {
        id: nav
        anchors.top: tool.bottom
        width: parent.width
        showMembers: stack.depth === 2 && !root.isSearch
        detail: detail
        onBack: root.back()
        onCrumbClicked: function(index) { root.popTo(index) }
        onOpenMembers: root.openMembers()
    }

    StackView {
        id: stack
        objectName: "pubGroupStack"
        anchors.top: nav.bottom
        anchors.bottom: status.top
        width: parent.width
        clip: true
        initialItem: PubGroupListPage {
            id: groupList
            onOpenGroup: function(group) { root.openGroup(group) }
        }
    }

    PBStatusView {
        id: status
        anchors.bottom: parent.bottom
        width: parent.width
        page: root.current
    }

    Component {
        id: folderPage
        PubGroupFileListPage {}
    }
    Component {
        id: searchPage
        PubSearchFileListPage {}
    }

    // The session's uploads have ended: the page shows what landed, and the
    // right is asked again either way (its refresh asks it too), since the
    // device may have refused an upload for it.
    Connections {
        target: zrTab
        function onIsUpRunChanged() {
            if (zrTab.isUpRun || stack.depth <= 1)
                return
            if (zrTab.hasUp)
                root.current.refershData()
            else
                root.askRight()
        }
    }

    AddGroupAlert { id: addGroupView }
    AddGroupUserAlert { id: addUserView }
    EditerGroupUserAlert { id: membersView }
}
