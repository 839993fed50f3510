import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../base"
import "../base/js/selection.js" as Selection
import "../file/Page"
import "../menu"

// One list of shared files as rows or tiles, with the sharer on the rows of
// the all-files list, the time column's sort, and the menus of the list's
// kind ("all", "user", "dir" or "search").
Rectangle {
    id: root
    color: Theme.backgroundColor

    property string kind: "all"
    property var listModel: null
    property bool isGrid: false
    readonly property var ml: listModel
    readonly property bool isSelf: listModel && listModel.isSelf !== undefined ? listModel.isSelf : false
    readonly property bool enableShare: kind === "search" || (kind === "user" && isSelf)
    readonly property bool enableDelete: kind === "search" || ((kind === "user" || kind === "dir") && isSelf)
    readonly property bool menuOpen: rightMenu.opened

    signal openFolder(var fileInfo)

    // Left for another level (a folder opened): nothing stays chosen here,
    // so coming back up shows no stale choice.
    StackView.onDeactivating: if (root.listModel) root.listModel.singleSelect(-1)

    function refreshData() { listModel.refreshData() }
    // Each action acts on held, a snapshot of the rows pointed at: the menu's,
    // taken when it opened (pointedAt(), through its show()), or the tool
    // bar's, taken at its click; by id, whatever the list does afterwards.
    // With nothing held it says so and opens nothing.
    function pointedAt() { return root.listModel ? root.listModel.selectionSnapshot() : null }
    function holds(held) { return root.listModel !== null && root.listModel.holdsRows(held) }
    function onHeld(held, action) { return Selection.held(root.listModel, action, held) }
    function download(held) {
        if (!holds(held))
            return
        sg_downFolder.accepted = onHeld(held, function(path) { root.listModel.fileDownload(path) })
        sg_downFolder.show()
    }
    function copyTo(held) {
        if (!holds(held))
            return
        if (zrTab.noUploadPower) {
            zrTab.showNoUploadAlertView()
            return
        }
        if (typeof sg_folder === "undefined" || !sg_folder) {
            sg_toast.info(qsTr("Choose a destination is not available yet"))
            return
        }
        sg_folder.show(qsTr("Copy To"), 3, [], undefined, onHeld(held, function(folder) { root.listModel.fileCopyTo(folder) }))
    }
    function cancelShare(held) {
        if (holds(held))
            onHeld(held, function() { root.listModel.fileCancelShare() })()
    }
    function remove(held) {
        if (!holds(held))
            return
        sg_alert.conform = onHeld(held, function() { root.listModel.fileDelete() })
        sg_alert.show(qsTr("Aray you sure delete file?"), qsTr("Delete File"))
    }
    function open(file) {
        if (!file.isFile) {
            root.openFolder(file)
            return
        }
        var kind = getMediaTypeName(file.type)
        if (kind === "image")
            sg_ppw.open(listModel)
        else if (kind === "video")
            sg_vplayer.open(listModel, ZrMediaPlayList.LVideo)
        else if (kind === "music")
            sg_vplayer.open(listModel, ZrMediaPlayList.LMusic)
        else if (["doc", "excel", "ppt", "pdf", "txt", "book"].indexOf(kind) >= 0)
            sg_doc.show(file)
        else
            listModel.fileOpen()
    }

    Connections {
        target: root.listModel
        function onOpenFolder(fileInfo) { root.open(fileInfo) }
        function onIsSortChanged() { root.listModel.refreshData() }
        function onSg_notifyStatus(code, message, level) {
            if (level === 1)
                sg_toast.success(message)
            else if (level === 2)
                sg_toast.error(message)
            else
                sg_toast.info(message)
        }
        function onSg_DefaultStateChange(dState, message) {
            empty.visible = dState !== 0
            empty.text = message
        }
        // Under the select-all cover a turning ring per page only costs frames.
        function onSg_showLoading() { if (!root.listModel.fetchingAll) loading.show() }
        function onSg_cancelLading() { loading.dissmis() }
        // While the outcome of a Copy To waits or reads, the cover says so.
        function onActionWordsChanged() {
            loading.showProgress(root.listModel.actionDone, root.listModel.actionTotal, root.listModel.actionWords)
        }
    }

    CellHeadBar {
        id: head
        width: parent.width
        isAll: root.listModel ? root.listModel.isAll : false
        count: cover.selected
        isGrid: root.isGrid
        isSort: root.listModel ? root.listModel.isSort : false
        sortType: root.kind === "all" || root.kind === "user" ? 3 : 0
        onCheckClicked: root.listModel.allSelect()
        onSortClicked: function(isSort, sortType) {
            if (sortType === 3 && (root.kind === "all" || root.kind === "user"))
                root.listModel.isSort = !root.listModel.isSort
        }
    }

    Component {
        id: listComponent
        CellListView {
            rows: root.listModel
            held: cover.rowsHeld
            delegate: CellListItem {
                width: ListView.view.width
                selected: $Selected === true
                fileIcon: $FileThumbUrl || ""
                fileType: $FileIcon || 0
                fileName: root.kind === "all" && $UserName ? $FileName + "  \u00b7  " + $UserName : ($FileName || "")
                fileSize: $FileSize || ""
                modifyTime: $FileTime || ""
                onCellClicked: root.listModel.singleSelect(index)
                onCellRightClicked: {
                    root.listModel.singleSelect(index, true)
                    if (root.kind !== "search")
                        rightMenu.show(root)
                }
                onCheckClicked: root.listModel.multiSelect(index)
                onCellDoubleClicked: root.listModel.openFileItem(index)
            }
        }
    }
    Component {
        id: gridComponent
        CellGridView {
            rows: root.listModel
            held: cover.rowsHeld
            delegate: CellGridItem {
                selected: $Selected === true
                fileIcon: $FileThumbUrl || ""
                fileType: $FileIcon || 0
                fileName: $FileName || ""
                fileSize: $FileSize || ""
                modifyTime: $FileTime || ""
                onCellClicked: root.listModel.singleSelect(index)
                onCellRightClicked: {
                    root.listModel.singleSelect(index, true)
                    if (root.kind !== "search")
                        rightMenu.show(root)
                }
                onCheckClicked: root.listModel.multiSelect(index)
                onCellDoubleClicked: root.listModel.openFileItem(index)
            }
        }
    }
    Loader {
        id: body
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        active: root.listModel !== null
        sourceComponent: root.isGrid ? gridComponent : listComponent
    }

    SKDefaultView {
        id: empty
        objectName: "shareEmpty"
        anchors.centerIn: body
        visible: false
    }

    ShareRightMenu {
        id: rightMenu
        enableShare: root.enableShare
        enableDelete: root.enableDelete
        onMenu_download: root.download(pointed)
        onMenu_copyTo: root.copyTo(pointed)
        onMenu_cancelShare: root.cancelShare(pointed)
        onMenu_delete: root.remove(pointed)
    }
    ShareToolMenu {
        objectName: "shareTools"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.floatingBarGap
        visible: root.listModel !== null && root.listModel.selectNum > 0 && !root.menuOpen
        enableShare: root.enableShare
        enableDelete: root.enableDelete
        onMenu_download: root.download(root.pointedAt())
        onMenu_copyTo: root.copyTo(root.pointedAt())
        onMenu_cancelShare: root.cancelShare(root.pointedAt())
        onMenu_delete: root.remove(root.pointedAt())
    }

    CellAllLoading {
        id: cover
        anchors.fill: body
        watched: root.listModel
    }

    SKLoadView {
        id: loading
        anchors.fill: body
    }
}
