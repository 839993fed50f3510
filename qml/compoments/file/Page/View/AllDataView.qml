import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Core 1.0
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../"
import "../../../base"
import "../../../menu"

// One level of the All page: the folders and files of a folder of the chosen
// disk (or of a Samba share), as a list or a grid.
Rectangle {
    id: view
    color: Theme.backgroundColor

    property var fath: ({})
    property string keyword: ""
    property int modelType: Common.FT_ALL
    readonly property alias ml: list
    readonly property var panel: StackView.view ? StackView.view.panel : null
    readonly property var session: typeof zrTab !== "undefined" ? zrTab : null
    readonly property bool table_view: panel && panel.isGrid !== undefined ? panel.isGrid : false

    AllListModel {
        id: list
        modelType: view.modelType
        keyword: view.keyword
        my: view.fath
        diskModel: view.panel ? view.panel.diskM : null
        zr: view.session ? view.session.zrDevice : null
        thumb: view.session ? view.session.zrThumb : null
        isSort: view.session ? view.session.isSort : false
        sortType: view.session ? view.session.sortType : 3

        onIsSortChanged: refreshData()
        onSortTypeChanged: refreshData()
        onSg_notifyStatus: function(code, message, level) {
            if (level === 1)
                sg_toast.success(message)
            else if (level === 2)
                sg_toast.error(message)
            else
                sg_toast.info(message)
        }
        onSg_DefaultStateChange: function(dState, message) {
            empty.visible = dState !== 0
            empty.shownState = dState
            empty.message = message
        }
        // While select all pages in the rest, its cover says how far it has
        // come: a turning ring per page under it only costs frames.
        onSg_showLoading: if (!list.fetchingAll) loading.show()
        onSg_cancelLading: loading.dissmis()
        onActionProgressChanged: view.showActionProgress(list)
        onActionWordsChanged: view.showActionProgress(list)
    }
    // The folder this level shows, where files dropped on it go while it is
    // on screen (the page on top reads it; a level hidden under another, or
    // on a tab behind, changes nothing).
    readonly property var dropFolder: list.parentModel
    // Left for another level (a folder opened, a search): nothing stays
    // chosen here, so coming back up shows no stale choice.
    StackView.onDeactivating: list.singleSelect(-1)

    // Uploads that ran have ended: the level on top of the stack shows what they brought.
    Connections {
        target: view.session
        ignoreUnknownSignals: true
        function onIsUpRunChanged() {
            var stack = view.StackView.view
            if (!view.session.isUpRun && view.session.hasUp && stack && stack.currentItem === view)
                list.refreshData()
        }
    }

    // An action sent in several batches says how far it has come on the
    // cover that is up: the list's own, or the window's (a delete's).
    function showActionProgress(list) {
        loading.showProgress(list.actionDone, list.actionTotal, list.actionWords)
        if (typeof sg_load !== "undefined")
            sg_load.showProgress(list.actionDone, list.actionTotal, list.actionWords)
    }
    function scrollTop() { body.item.scrollTop() }
    function scrollBottom() { body.item.scrollBottom() }
    function showRightMenu() { rightMenu.show(view.panel) }

    CellHeadBar {
        id: head
        anchors.top: parent.top
        width: parent.width
        isAll: list.isAll
        count: cover.selected
        isGrid: view.table_view
        isSort: list.isSort
        sortType: list.keyword === "" ? list.sortType : 0
        onCheckClicked: {
            list.allSelect()
            list.menuType = 2
        }
        onSortClicked: function(isSort, sortType) {
            if (list.keyword !== "" || !view.session)
                return
            if (sortType === list.sortType)
                view.session.isSort = isSort
            else
                view.session.sortType = sortType
        }
    }

    Component {
        id: listComponent
        CellListView {
            rows: list
            held: cover.rowsHeld
            delegate: CellListItem {
                width: ListView.view.width
                selected: model["$Selected"]
                fileIcon: model["$FileThumbUrl"]
                fileType: model["$FileType"]
                fileName: model["$FileName"]
                fileSize: model["$FileSize"]
                modifyTime: model["$FileTime"]
                isLove: model["$FileIsLove"]
                isShare: model["$FileIsShare"]
                isLabel: model["$FileIsLabel"]
                onCellClicked: view.clicked(index)
                onCellRightClicked: view.rightClicked(index)
                onCheckClicked: view.checked(index)
                onCellDoubleClicked: view.doubleClicked(index)
            }
        }
    }
    Component {
        id: gridComponent
        CellGridView {
            rows: list
            held: cover.rowsHeld
            delegate: CellGridItem {
                selected: model["$Selected"]
                fileIcon: model["$FileThumbUrl"]
                fileType: model["$FileType"]
                fileName: model["$FileName"]
                fileSize: model["$FileSize"]
                modifyTime: model["$FileTime"]
                isLove: model["$FileIsLove"]
                isShare: model["$FileIsShare"]
                isLabel: model["$FileIsLabel"]
                onCellClicked: view.clicked(index)
                onCellRightClicked: view.rightClicked(index)
                onCheckClicked: view.checked(index)
                onCellDoubleClicked: view.doubleClicked(index)
            }
        }
    }

    function clicked(index) {
        list.singleSelect(index)
        list.menuType = 2
    }
    function rightClicked(index) {
        list.singleSelect(index, true)
        showRightMenu()
    }
    function checked(index) {
        list.multiSelect(index)
        list.menuType = 2
    }
    function doubleClicked(index) {
        list.singleSelect(index, true)
        if (view.panel)
            view.panel.fileOpen()
    }

    Loader {
        id: body
        anchors.top: head.bottom
        anchors.bottom: status.top
        width: parent.width
        sourceComponent: view.table_view ? gridComponent : listComponent
    }

    SKDefaultView {
        id: empty
        // Bound, not set: the words follow a switch of the language.
        property int shownState: 0
        property string message: ""
        anchors.centerIn: body
        visible: false
        text: shownState === 1 ? qsTr("Drag upload files to here") : message
    }

    AllPopupMenu {
        id: popup
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: status.top
        anchors.bottomMargin: Theme.floatingBarGap
        oper: view.panel
        visible: list.selectNum > 0 && !rightMenu.opened
        isHiddenLove: !list.selectIsFiles
        isHiddenLable: !list.selectIsFiles
        isCollect: list.selectIsLoves
        isLabel: false
        isHiddenRename: !(list.selectNum === 1)
    }

    AllRightMenu {
        id: rightMenu
    }

    CellStatusBar {
        id: status
        anchors.bottom: parent.bottom
        width: parent.width
        totalNum: cover.total
        loadNum: cover.loaded
        selectNum: cover.selected
    }

    CellAllLoading {
        id: cover
        anchors.fill: body
        watched: list
    }

    SKLoadView {
        id: loading
        anchors.fill: parent
    }
}
