import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "../"
import "../../../base"

// What every file list page shows around its list model: the head bar, the
// rows as a list or grid, the status bar, the empty view, the loading view,
// toasts, and the page's context menu and floating tool bar.
Rectangle {
    id: view
    color: Theme.backgroundColor

    property var fath: undefined
    property string keyword: ""
    property int modelType: Common.FT_ALL
    // The list model the derived view declares.
    property var listModel: null
    readonly property var ml: listModel
    readonly property var panel: StackView.view ? StackView.view.panel : null
    readonly property var session: typeof zrTab !== "undefined" ? zrTab : null
    readonly property bool table_view: panel && panel.isGrid !== undefined ? panel.isGrid : false
    // The context menu and floating tool bar of the page.
    property Component rightMenu: null
    property Component popupMenu: null
    property bool showHead: true
    // The third column counts files (the label list) instead of sizing them.
    property bool countsFiles: false
    property bool sortable: false
    property bool useEmptyState: true
    // A double click opens the row through the page (off where rows never open).
    property bool opensRows: true
    // Lists whose answers carry no total count show the loaded rows as the total.
    property bool totalIsLoaded: false
    property string emptyText: ""
    property string emptyIcon: "normal"
    readonly property alias emptyView: empty
    readonly property bool menuOpen: body.menuOpen
    signal rowDoubleClicked(int index)

    // Left for another level (a folder opened, a search): nothing stays
    // chosen here, so coming back up shows no stale choice.
    StackView.onDeactivating: if (view.listModel) view.listModel.singleSelect(-1)

    Connections {
        target: view.listModel
        ignoreUnknownSignals: true
        function onSg_notifyStatus(code, message, level) {
            if (typeof sg_toast === "undefined")
                return
            if (level === 1)
                sg_toast.success(message)
            else if (level === 2)
                sg_toast.error(message)
            else
                sg_toast.info(message)
        }
        function onSg_DefaultStateChange(dState, message) {
            if (!view.useEmptyState)
                return
            empty.visible = dState !== 0
            empty.message = message
        }
        // Under the select-all cover, which says how far it has come, a
        // turning ring per page only costs frames.
        function onSg_showLoading() { if (!view.listModel.fetchingAll) loading.show() }
        function onSg_cancelLading() { loading.dissmis() }
        function onActionProgressChanged() { view.showActionProgress(view.listModel) }
        function onActionWordsChanged() { view.showActionProgress(view.listModel) }
    }

    // An action sent in several batches says how far it has come on the
    // cover that is up: the list's own, or the window's (a delete's).
    function showActionProgress(list) {
        loading.showProgress(list.actionDone, list.actionTotal, list.actionWords)
        if (typeof sg_load !== "undefined")
            sg_load.showProgress(list.actionDone, list.actionTotal, list.actionWords)
    }
    function scrollTop() { body.scrollTop() }
    function scrollBottom() { body.scrollBottom() }
    // Brings a row to the middle of the list or grid and selects it.
    function scrollToIndex(index) {
        body.scrollToIndex(index)
    }
    function showRightMenu() {
        body.showRightMenu()
    }

    CellHeadBar {
        id: head
        anchors.top: parent.top
        width: parent.width
        visible: view.showHead
        height: view.showHead ? Theme.cellHeadHeight : 0
        isAll: view.listModel ? view.listModel.isAll : false
        count: cover.selected
        isGrid: view.table_view
        isLable: view.countsFiles
        isSort: view.sortable && view.listModel ? view.listModel.isSort : false
        sortType: view.sortable ? 3 : 0
        onCheckClicked: {
            view.listModel.allSelect()
            view.listModel.menuType = 2
        }
        onSortClicked: function(isSort, sortType) {
            if (view.sortable && sortType === 3)
                view.listModel.isSort = isSort
        }
    }

    CellComposeView {
        id: body
        anchors.top: head.bottom
        anchors.bottom: status.top
        width: parent.width
        ml: view.listModel
        rowsHeld: cover.rowsHeld
        sizeHeading: head.thirdHeading
        table_view: view.table_view
        panel: view.panel
        rightMenu: view.rightMenu
        popupMenu: view.popupMenu
        onDoubleClicked: function(index) { view.rowDoubleClicked(index) }
    }
    onRowDoubleClicked: if (view.opensRows && view.panel) view.panel.fileOpen()

    SKDefaultView {
        id: empty
        // Bound, not set: the words follow a switch of the language.
        property string message: ""
        anchors.centerIn: body
        icon_name: view.emptyIcon
        visible: false
        text: view.emptyText !== "" ? view.emptyText : message
    }

    CellStatusBar {
        id: status
        anchors.bottom: parent.bottom
        width: parent.width
        // A list whose total the device does not give shows what it loaded so far, and that more may come.
        moreMayCome: !!view.listModel && view.listModel.totalKnown === false
        totalNum: view.totalIsLoaded || moreMayCome ? cover.loaded : cover.total
        loadNum: cover.loaded
        selectNum: cover.selected
    }

    CellAllLoading {
        id: cover
        anchors.fill: body
        watched: view.listModel
        totalKnown: !view.totalIsLoaded && !status.moreMayCome
    }

    SKLoadView {
        id: loading
        anchors.fill: parent
    }
}
