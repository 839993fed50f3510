import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "../base"
import "../base/js/selection.js" as Selection
import "../file/Page"
import "../menu"

// One folder of an opened group (or, with a keyword, the search in it): the
// rows as a list or tiles, and what the user's right allows on them.
Rectangle {
    id: root
    objectName: keyword !== "" ? "pubSearchFileListPage" : "pubGroupFileListPage"
    color: Theme.backgroundColor

    property var groupItem: ({})
    property var fileItem: undefined
    property string keyword: ""
    property int sortType: 3
    property bool isSort: false
    property bool isGrid: false
    property var detail: null
    readonly property alias ml: files
    readonly property int authType: groupItem.memberAuthority === undefined ? 2 : groupItem.memberAuthority
    readonly property var totalNum: files.fileNum
    readonly property var loadNum: files.loadFileNum
    readonly property var selectNum: files.selectNum
    readonly property var parentModel: files.parentModel
    // May the user add files to the group (and change them): its right, as
    // the group's file model reads it; the tool bar follows it too.
    readonly property bool mayAdd: files.isAuth
    // Files dropped on the page go to this folder (a search's: the folder
    // searched); a member who may only view the group may drop nothing here.
    readonly property var dropFolder: parentModel
    readonly property string dropRefusal: mayAdd ? "" : qsTr("You can only view this group, not upload to it.")
    readonly property bool menuOpen: rightMenu.opened
    // What the empty list says; only those who may upload into the group are
    // invited to drop files on it, and the right may change while it shows.
    property int emptyState: 0
    property string emptyMessage: ""

    signal sortChanged(int sortType, bool isSort)
    signal openSubFolder(var folder)
    // The device may have lowered the user's right: the page asks for it again.
    signal rightAsked()

    function refershData() {
        files.refreshData()
        rightAsked()
    }
    function newFolder(name) { files.newFolder(name) }
    // Each action acts on held, a snapshot of the rows pointed at: the menu's,
    // taken when it opened (pointedAt(), through its show()), or the tool
    // bar's, taken at its click; by id, whatever the list does afterwards (a
    // reload empties the selection). With nothing held it says so and opens
    // nothing.
    function pointedAt() { return files.selectionSnapshot() }
    function onHeld(held, action) { return Selection.held(files, action, held) }
    function download(held) {
        if (!files.holdsRows(held))
            return
        sg_downFolder.accepted = onHeld(held, function(path) { files.fileDownload(path) })
        sg_downFolder.show()
    }
    function move(held) {
        if (!files.holdsRows(held))
            return
        if (typeof sg_folder === "undefined" || !sg_folder) {
            sg_toast.info(qsTr("Choose a destination is not available yet"))
            return
        }
        // A folder moved is no destination of itself.
        var folders = []
        files.actOn(held, function() { folders = files.getSelectFolderIds() })
        sg_folder.show(qsTr("Move To"), 4, folders, undefined,
                       onHeld(held, function(folder) { files.fileMove(folder.fid, folder.serialNo) }), root.groupItem)
    }
    function copy(held) {
        if (!files.holdsRows(held))
            return
        if (typeof sg_folder === "undefined" || !sg_folder) {
            sg_toast.info(qsTr("Choose a destination is not available yet"))
            return
        }
        sg_folder.show(qsTr("Copy To"), 3, [], undefined, onHeld(held, function(folder) { files.fileCopyTo(folder) }))
    }
    function rename(held) {
        if (!files.holdsRows(held))
            return
        if (files.heldCount(held) !== 1) {
            sg_toast.info(qsTr("Please Select only one item rename."))
            return
        }
        // A file shows the picture of its kind, not a folder's.
        var row = files.heldRows(held)[0]
        var icon = row.isFile ? getMediaTypeImg(row.type) : ""
        sg_renameView.accepted = onHeld(held, function(name) { files.fileRename(name) })
        sg_renameView.showFile(files.editableName(held), 1, qsTr("Rename"), icon)
    }
    function remove(held) {
        if (!files.holdsRows(held))
            return
        sg_alert.conform = onHeld(held, function() { files.fileDelete() })
        var count = files.heldCount(held)
        sg_alert.show(qsTr("Delete %1 item(s) from the group? No member will see them any more.", "", count)
                          .arg(CountText.grouped(count)),
                      qsTr("Delete files"))
    }
    function open(file) {
        if (!file.isFile) {
            root.openSubFolder(file)
            return
        }
        var kind = getMediaTypeName(file.type)
        if (kind === "image")
            sg_ppw.open(files)
        else if (kind === "video")
            sg_vplayer.open(files, ZrMediaPlayList.LVideo)
        else if (kind === "music")
            sg_vplayer.open(files, ZrMediaPlayList.LMusic)
        else if (["doc", "excel", "ppt", "pdf", "txt", "book"].indexOf(kind) >= 0)
            sg_doc.show(file)
        else
            files.fileOpen()
    }

    // Left for another level (a folder opened, a search): nothing stays
    // chosen here, so coming back up shows no stale choice.
    StackView.onDeactivating: files.singleSelect(-1)

    PubFileListModel {
        id: files
        objectName: "pubFileModel"
        zr: zrTab.zrDevice
        thumb: zrTab.zrThumb
        groupInfo: root.groupItem
        my: root.fileItem === undefined ? ({}) : root.fileItem
        keyword: root.keyword
        sortType: root.sortType
        isSort: root.isSort
        onSortTypeChanged: refreshData()
        onIsSortChanged: refreshData()
        onOpenFolder: function(fileInfo) { root.open(fileInfo) }
        onSg_notifyStatus: function(code, message, level) {
            if (level === 1)
                sg_toast.success(message)
            else if (level === 2)
                sg_toast.error(message)
            else
                sg_toast.info(message)
        }
        onSg_DefaultStateChange: function(dState, message) {
            root.emptyState = dState
            root.emptyMessage = message
        }
        // Under the select-all cover a turning ring per page only costs frames.
        onSg_showLoading: if (!files.fetchingAll) loading.show()
        onSg_cancelLading: loading.dissmis()
        // While the outcome of a Delete waits or reads, the cover says so.
        onActionWordsChanged: loading.showProgress(files.actionDone, files.actionTotal, files.actionWords)
        onChangeRefused: root.rightAsked()
    }

    // The header's right follows the group's as the device reports it.
    Connections {
        target: root.detail
        function onMemberAuthorityChanged() {
            var g = root.groupItem
            g.memberAuthority = root.detail.memberAuthority
            root.groupItem = g
        }
    }

    CellHeadBar {
        id: head
        width: parent.width
        isAll: files.isAll
        count: cover.selected
        isGrid: root.isGrid
        isSort: root.isSort
        sortType: root.sortType
        onCheckClicked: files.allSelect()
        onSortClicked: function(isSort, sortType) {
            if (sortType === root.sortType)
                root.sortChanged(root.sortType, !root.isSort)
            else
                root.sortChanged(sortType, root.isSort)
        }
    }

    Component {
        id: listComponent
        CellListView {
            rows: files
            held: cover.rowsHeld
            delegate: CellListItem {
                width: ListView.view.width
                selected: $Selected === true
                fileIcon: $FileThumbUrl || ""
                fileType: $FileIcon || 0
                fileName: $FileName || ""
                fileSize: $FileSize || ""
                modifyTime: $FileTime || ""
                onCellClicked: files.singleSelect(index)
                onCellRightClicked: { files.singleSelect(index, true); rightMenu.show(root) }
                onCheckClicked: files.multiSelect(index)
                onCellDoubleClicked: { files.singleSelect(index, true); files.openFileItem(index) }
            }
        }
    }
    Component {
        id: gridComponent
        CellGridView {
            rows: files
            held: cover.rowsHeld
            delegate: CellGridItem {
                selected: $Selected === true
                fileIcon: $FileThumbUrl || ""
                fileType: $FileIcon || 0
                fileName: $FileName || ""
                fileSize: $FileSize || ""
                modifyTime: $FileTime || ""
                onCellClicked: files.singleSelect(index)
                onCellRightClicked: { files.singleSelect(index, true); rightMenu.show(root) }
                onCheckClicked: files.multiSelect(index)
                onCellDoubleClicked: { files.singleSelect(index, true); files.openFileItem(index) }
            }
        }
    }
    Loader {
        id: body
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        sourceComponent: root.isGrid ? gridComponent : listComponent
    }

    SKDefaultView {
        id: empty
        objectName: "pubFileEmpty"
        anchors.centerIn: body
        visible: root.emptyState !== 0
        text: root.emptyState === 1 && root.keyword === "" && files.isAuth ? qsTr("Drag upload files to here")
                                                                           : root.emptyMessage
    }

    PubFileRightMenu {
        id: rightMenu
        enableMove: files.isAuth
        enableCopy: files.isAuth
        enableDelete: files.isAuth
        // By the rows it was opened on, whatever the list does while it is open.
        enableRename: files.isAuth && files.heldCount(pointed) === 1
        onMenu_download: root.download(pointed)
        onMenu_move: root.move(pointed)
        onMenu_copy: root.copy(pointed)
        onMenu_rename: root.rename(pointed)
        onMenu_delete: root.remove(pointed)
    }
    PubFilePopupMenu {
        objectName: "pubFileTools"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.floatingBarGap
        visible: files.selectNum > 0 && !root.menuOpen
        enableMove: files.isAuth
        enableCopy: files.isAuth
        enableDelete: files.isAuth
        enableRename: files.isAuth && files.selectNum === 1
        onMenu_download: root.download(root.pointedAt())
        onMenu_move: root.move(root.pointedAt())
        onMenu_copy: root.copy(root.pointedAt())
        onMenu_rename: root.rename(root.pointedAt())
        onMenu_delete: root.remove(root.pointedAt())
    }

    CellAllLoading {
        id: cover
        anchors.fill: body
        watched: files
    }

    SKLoadView {
        id: loading
        anchors.fill: body
    }
}
