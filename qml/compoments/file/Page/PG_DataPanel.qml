import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Core 1.0
import Zandoril.Media 1.0
import Zandoril.Theme 1.0
import "../../base"
import "../../base/js/selection.js" as Selection

// The body of a file page: a stack of data views (one per opened folder) and
// every file operation the menus and tool bars call on the current view's list.
Page {
    id: root
    background: Rectangle { color: Theme.transparent }

    property string tab: "All"
    property string contentPage: "qrc:/compoments/file/Page/View/" + tab + "DataView.qml"
    property var dataInst: stack.currentItem
    property int depthNum: stack.depth
    // The page's breadcrumb model (the page sets it).
    property var bcnHelper: null
    // The page's disk list (the All page sets it).
    property var diskM: null
    // List or grid: the tool bar's view flag, read by the data views.
    property bool isGrid: false

    readonly property string oper_type_rename: "Rename"
    readonly property string oper_type_delete: "Delete"
    readonly property string oper_type_newlabel: "New Label"
    readonly property string oper_type_renamelabel: "Rename Label"
    readonly property string oper_type_deletelabel: "Delete Label"
    readonly property string oper_type_selectlabel: "Add To Label"
    readonly property string oper_type_copytooutside: "Copy To Outside"
    readonly property string oper_type_safeboxpassword: "SafeBox Setting Password"

    readonly property var ml: dataInst ? dataInst.ml : null
    // The folder of the level on top, for files dropped on the page (none
    // where the level names no folder).
    readonly property var dropFolder: dataInst && dataInst.dropFolder !== undefined ? dataInst.dropFolder : undefined
    // The information tip of the page's files.
    readonly property alias tipInfo: tipInfo

    Common { id: common }

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: root.contentPage
        // What the data views read of their page.
        property var panel: root
    }

    SKInfoTip { id: tipInfo }

    // An operation dialog of the page is open.
    readonly property bool operating: fileOperator.status === Loader.Ready

    // Hosts the operation dialogs; each reports through yes() or cancel().
    Loader {
        id: fileOperator
        anchors.fill: parent
        z: 99
    }

    Connections {
        target: fileOperator.item
        ignoreUnknownSignals: true
        function onYes() { root.answer(fileOperator.item) }
        function onClosed() {
            fileOperator.source = ""
            root.heldAnswer = null
        }
    }

    // ---- navigation ----
    function goBackIndex(index) {
        if (index >= 0 && index < stack.depth)
            stack.pop(stack.get(index))
    }
    function goBackPop() {
        if (stack.depth > 1)
            stack.pop()
    }
    function refresh() {
        if (ml)
            ml.refreshData()
    }
    function switchTab(index) {
        if (ml && ml.modelType === Common.FT_Doc) {
            ml.docType = index
            ml.refreshData()
        }
    }
    function searchData(keyword, hasSearch) {
        if (hasSearch)
            ml.search(keyword)
        else
            stack.push(contentPage, { fath: dataInst.fath, keyword: keyword, modelType: ml.modelType })
    }
    function searchPageData(keyword, hasSearch) {
        if (hasSearch)
            ml.search(keyword)
        else
            stack.push("qrc:/compoments/file/Page/View/SearchDataView.qml", { keyword: keyword, modelType: ml.modelType })
    }
    function search2(keyword) {
        ml.search(keyword)
    }

    function pushFolder(row, modelType) {
        if (bcnHelper)
            bcnHelper.append(row.name)
        stack.push(contentPage, { fath: row, modelType: modelType })
    }

    // From a menu: the row it was opened on, found again by id, wherever a
    // reload has put it.
    function fileOpen() {
        if (!ml)
            return
        var pointed = menuPointed
        if (pointed && (pointed.list !== ml || !ml.selectHeld(pointed.rows)))
            return
        var row = ml.get(-1)
        if (row.name === undefined)
            return
        if (row.isSamba)
            return pushFolder(row, Common.FT_Samb)
        if (!row.isFile)
            return pushFolder(row, ml.modelType)
        var kind = common.getMediaTypeName(row.type)
        if (kind === "image" && typeof sg_ppw !== "undefined")
            sg_ppw.open(ml)
        else if ((kind === "video" || kind === "music") && typeof sg_vplayer !== "undefined")
            sg_vplayer.open(ml, kind === "video" ? ZrMediaPlayList.LVideo : ZrMediaPlayList.LMusic)
        else if (["doc", "excel", "ppt", "pdf", "txt", "book"].indexOf(kind) >= 0 && typeof sg_doc !== "undefined")
            sg_doc.show(row)
        else
            ml.fileOpen()
    }

    // ---- operations ----
    // An action acts on the rows the user pointed at: those a menu was opened
    // on (taken when it opened), else the list's selection now, by id,
    // whatever the list does afterwards (a reload empties the selection). A
    // menu takes pointedAt() when it opens, and its entry runs the operation
    // through actOnPointed().
    function pointedAt() {
        return ml ? { list: ml, rows: ml.selectionSnapshot() } : null
    }
    // The rows of the menu whose entry runs now (set only while it runs).
    property var menuPointed: null
    function actOnPointed(pointed, operation) {
        menuPointed = pointed
        // What the menu acts on shows chosen in its list again (a reload
        // under the open menu emptied the selection): every count agrees.
        if (pointed && pointed.list && pointed.list === ml)
            pointed.list.showHeld(pointed.rows)
        try {
            root[operation]()
        } finally {
            menuPointed = null
        }
    }
    // What an action acts on; null, and said, when that is nothing: before
    // any dialog is filled in.
    function chosen() {
        var p = menuPointed ? menuPointed : pointedAt()
        if (!p || !p.list || !p.list.holdsRows(p.rows))
            return null
        return p
    }
    // The answer of a dialog (or the action itself, called at once): runs
    // action(list, the answer's arguments...) on the chosen rows of that list.
    function onChosen(p, action) {
        return Selection.held(p.list, function() {
            action.apply(null, [p.list].concat(Array.prototype.slice.call(arguments)))
        }, p.rows)
    }
    // The ids of the chosen folders (a folder is no destination of itself).
    function chosenFolderIds(p) {
        var ids = []
        p.list.actOn(p.rows, function() { ids = p.list.getSelectFolderIds() })
        return ids
    }
    // The open dialog of fileOperator that acts on chosen rows, by its answer.
    property var heldAnswer: null
    function showDialog(url, props, p, acting) {
        heldAnswer = p && acting ? onChosen(p, function(list, dialog) { acting(list, dialog) }) : null
        fileOperator.setSource(url, props)
    }
    function confirm(text, title, action, button) {
        sg_alert.conform = action
        sg_alert.show(text, title, button)
    }
    // The name without its extension, for a file whose dot is not its first character.
    function baseName(row) {
        var dot = row.name.lastIndexOf(".")
        return row.isFile && dot > 0 ? row.name.substring(0, dot) : row.name
    }

    // The main page's name dialog: accepted(name) is its answer, which list
    // answers in turn; the dialog stays open until it has, and a refused name
    // stays typed in it. icon: the picture of what is named; a folder's when
    // empty. isRename: a name left as shown is no change.
    function nameDialog(title, text, icon, list, isRename, accepted) {
        sg_renameView.accepted = accepted
        sg_renameView.showFile(text, 1, title, icon)
        sg_renameView.awaitAnswer(list, isRename)
    }
    function newFolder() {
        var list = ml
        if (!list)
            return
        nameDialog(qsTr("New Folder"), qsTr("New Folder"), "", list, false,
                   function(name) { list.newFolder(name) })
    }
    // Renames the file it was opened for, by id, whatever the list does meanwhile.
    function fileRename() {
        var p = chosen()
        if (!p)
            return
        var rows = p.list.heldRows(p.rows)
        if (rows.length !== 1) {
            sg_toast.info(qsTr("Please Select only one item rename."))
            return
        }
        var row = rows[0]
        // A file shows the picture of its kind, not a folder's.
        nameDialog(qsTr("Rename"), baseName(row),
                   row.isFile ? "qrc:/compoments/base/Image/fileType/type_" + common.getMediaTypeName(row.type) + "@2x.png"
                              : "",
                   p.list, true, onChosen(p, function(list, name) { list.fileRename(0, name) }))
    }
    function fileDelete() {
        var p = chosen()
        if (p)
            confirm(qsTr("Are you sure delete %1 files to recycle?").arg(CountText.grouped(p.list.heldCount(p.rows))), qsTr("Delete"),
                    onChosen(p, function(list) { list.fileDelete() }))
    }
    function usbFileDelete() {
        var p = chosen()
        if (p)
            confirm(qsTr("Are you sure delete %1 files?").arg(CountText.grouped(p.list.heldCount(p.rows))), qsTr("Delete"),
                    onChosen(p, function(list) { list.fileDelete() }))
    }
    function folderPicker(title, mode, without, done) {
        if (typeof sg_folder === "undefined")
            return
        sg_folder.show(title, mode, without, undefined, done)
    }
    function fileMove() {
        var p = chosen()
        if (p)
            folderPicker(qsTr("Move To"), 1, chosenFolderIds(p),
                         onChosen(p, function(list, target) { list.fileMove(target) }))
    }
    function fileMoveInSafeBox() {
        var p = chosen()
        if (p)
            folderPicker(qsTr("Move"), 2, chosenFolderIds(p),
                         onChosen(p, function(list, target) { list.fileMoveInSafeBox(target.fid, target.serialNo) }))
    }
    function fileMoveOutSafeBox() {
        var p = chosen()
        if (p)
            folderPicker(qsTr("Move Out"), 1, [],
                         onChosen(p, function(list, target) { list.fileMove(target.fid, target.serialNo) }))
    }
    function uploadAllowed() {
        if (typeof zrTab !== "undefined" && zrTab && zrTab.noUploadPower) {
            zrTab.showNoUploadAlertView()
            return false
        }
        return true
    }
    function copyFileTo() {
        var p = chosen()
        if (p && uploadAllowed())
            folderPicker(qsTr("Copy To"), 3, [], onChosen(p, function(list, target) { list.fileCopyTo(target) }))
    }
    function copyToDisk() {
        var p = chosen()
        if (p && uploadAllowed())
            folderPicker(qsTr("Copy To"), 5, [], onChosen(p, function(list, target) { list.fileCopyTo(target) }))
    }
    function copyToOutside() {
        if (ml && ml.modelType === Common.FT_Samb)
            return copyToDisk()
        var p = chosen()
        if (p)
            showDialog("CopyToDialog.qml", { oper: oper_type_copytooutside, title: qsTr("Copy To Outside") }, p,
                       function(list, dialog) { copiedToOutside(list, dialog.info) })
    }
    function fileDownload() {
        if (typeof sg_downFolder === "undefined")
            return
        var p = chosen()
        if (!p)
            return
        sg_downFolder.accepted = onChosen(p, function(list, path) { list.fileDownload(path) })
        sg_downFolder.show()
    }
    function fileSharing() {
        if (typeof sg_shareFileView === "undefined")
            return
        var p = chosen()
        if (!p)
            return
        sg_shareFileView.accepted = onChosen(p, function(list, answer) { list.fileSharing(answer) })
        sg_shareFileView.show()
    }
    function fileMoveToSafeBox() {
        var p = chosen()
        if (p)
            confirm(qsTr("Are you sure move %1 files to safe box?").arg(CountText.grouped(p.list.heldCount(p.rows))), qsTr("Tip"),
                    onChosen(p, function(list) { list.fileMoveToSafeBox() }))
    }
    function fileAddToLabel() {
        var p = chosen()
        if (!p)
            return
        var rows = p.list.heldRows(p.rows)
        showDialog("SelectLabelDialog.qml", { oper: oper_type_selectlabel, title: qsTr("Add To Label"),
                                              text: rows.length > 0 ? rows[0].name : "" }, p,
                   function(list, dialog) { list.fileAddToLabel(dialog.ids) })
    }
    // The actions without a dialog act at once, on the rows pointed at as well.
    function fileRemoveFromLabel() {
        var p = chosen()
        if (p)
            onChosen(p, function(list) { list.fileDelFromLabel(0) })()
    }
    function fileCollect() {
        var p = chosen()
        if (p)
            onChosen(p, function(list) { list.fileCollect() })()
    }
    function fileCancelCollect() {
        var p = chosen()
        if (p)
            onChosen(p, function(list) { list.fileCancelCollect() })()
    }
    function fileClearUp() {
        confirm(qsTr("Clear up files cannot be retrieved. Are you sure to clear up the recycle bin?"), qsTr("Clear Up Tip"),
                function() { ml.fileClearUp() })
    }
    function fileDeletePermanently() {
        var p = chosen()
        if (!p)
            return
        var count = p.list.heldCount(p.rows)
        confirm(qsTr("Delete %1 item(s) permanently? They cannot be retrieved.", "", count).arg(CountText.grouped(count)),
                qsTr("Delete File Tip"), onChosen(p, function(list) { list.fileDeletePermanently() }))
    }
    function fileRestore() {
        var p = chosen()
        if (p)
            confirm(qsTr("Are you sure to restore these %1 files?").arg(CountText.grouped(p.list.heldCount(p.rows))),
                    qsTr("Restore File Tip"),
                    onChosen(p, function(list) { list.fileRestore() }))
    }
    function clickFileRestore() {
        var p = chosen()
        if (p)
            confirm(qsTr("The file cannot be opened in the recycle bin. Please restore and try again"), qsTr("Tip"),
                    onChosen(p, function(list) { list.fileRestore() }), qsTr("Restore"))
    }
    function newLabel() {
        showDialog("NewLabelDialog.qml", { oper: oper_type_newlabel, title: qsTr("New Label"), text: qsTr("New Label"),
                                           closesOnYes: false, answerFrom: ml })
    }
    function renameLabel() {
        var p = chosen()
        if (!p)
            return
        var row = p.list.heldCount(p.rows) === 1 && p.list.selectHeld(p.rows) ? p.list.get(-1) : {}
        showDialog("NewLabelDialog.qml", { oper: oper_type_renamelabel, title: qsTr("Rename Label"), text: row.name || "" },
                   p, function(list, dialog) { list.renameLabel(dialog.text) })
    }
    function deleteLabel() {
        var p = chosen()
        if (p)
            showDialog("DeleteDialog.qml", { oper: oper_type_deletelabel, title: qsTr("Delete Label"),
                                             text: qsTr("Are you sure delete %1 labels?").arg(CountText.grouped(p.list.heldCount(p.rows))) },
                       p, function(list) { list.deleteLabel() })
    }
    function safeBoxSettingPassword() {
        showDialog("SafeBoxSettingPassword.qml", { oper: oper_type_safeboxpassword, title: qsTr("SafeBox Setting Password") })
    }
    function fileCreateExtlink() {
        if (typeof alert_create_extlink === "undefined")
            return
        var p = chosen()
        if (!p)
            return
        alert_create_extlink.accepted = onChosen(p, function(list, title, code) { list.fileCreateExtlink(title, code) })
        alert_create_extlink.show()
        alert_create_extlink.answerFrom = p.list
    }

    // A dialog of fileOperator said yes: its operation, by its oper text; one
    // that acts on the selection acts on what was selected when it opened.
    function answer(dialog) {
        if (heldAnswer) {
            var held = heldAnswer
            heldAnswer = null
            return held(dialog)
        }
        switch (dialog.oper) {
        case oper_type_newlabel: return ml.newLabel(dialog.text)
        case oper_type_safeboxpassword: return ml.safeSetPassword(dialog.pass, dialog.next)
        }
    }
    function copiedToOutside(list, info) {
        if (!info || info.DataType === undefined)
            return
        var target = info.DataType === 2 ? info.InternalPath : info.SerialNo
        list.fileCopyTo2(info.DataType, target)
    }
}
