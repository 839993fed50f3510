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

    readonly property string oper_type_newfolder: "New Folder"
    readonly property string oper_type_rename: "Rename"
    readonly property string oper_type_delete: "Delete"
    readonly property string oper_type_newlabel: "New Label"
    readonly property string oper_type_renamelabel: "Rename Label"
    readonly property string oper_type_deletelabel: "Delete Label"
    readonly property string oper_type_selectlabel: "Add To Label"
    readonly property string oper_type_copytooutside: "Copy To Outside"
    readonly property string oper_type_safeboxpassword: "SafeBox Setting Password"

    readonly property var ml: dataInst ? dataInst.ml : null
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

    function fileOpen() {
        if (!ml)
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
    // A dialog acts on what was selected when it opened, whatever the list
    // does under it (a reload empties the selection): this takes the list's
    // selection now and gives the dialog's answer, which runs action(list,
    // the answer's arguments...) on that selection of that list.
    function onSelection(action) {
        var list = ml
        return Selection.held(list, function() {
            action.apply(null, [list].concat(Array.prototype.slice.call(arguments)))
        })
    }
    // The open dialog of fileOperator that acts on the selection, by its answer.
    property var heldAnswer: null
    function showDialog(url, props, acting) {
        heldAnswer = acting ? onSelection(function(list, dialog) { acting(list, dialog) }) : null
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

    // The main page's name dialog; its answer is routed like the dialogs' own.
    // icon: the picture of what is named; a folder's when empty.
    function nameDialog(oper, title, text, icon) {
        sg_renameView.accepted = function(name) { root.answer({ oper: oper, index: 0, text: name }) }
        sg_renameView.showFile(text, 1, title, icon)
    }
    function newFolder() {
        nameDialog(oper_type_newfolder, qsTr("New Folder"), qsTr("New Folder"))
    }
    function fileRename() {
        if (ml.selectNum > 1) {
            sg_toast.info(qsTr("Please Select only one item rename."))
            return
        }
        var row = ml.get(-1)
        if (row.name === undefined)
            return
        // A file shows the picture of its kind, not a folder's.
        nameDialog(oper_type_rename, qsTr("Rename"), baseName(row),
                   row.isFile ? "qrc:/compoments/base/Image/fileType/type_" + common.getMediaTypeName(row.type) + "@2x.png"
                              : "")
    }
    function fileDelete() {
        var n = ml.selectNum
        confirm(qsTr("Are you sure delete %1 files to recycle?").arg(n), qsTr("Delete"),
                onSelection(function(list) { list.fileDelete() }))
    }
    function usbFileDelete() {
        var n = ml.selectNum
        confirm(qsTr("Are you sure delete %1 files?").arg(n), qsTr("Delete"),
                onSelection(function(list) { list.fileDelete() }))
    }
    function folderPicker(title, mode, without, done) {
        if (typeof sg_folder === "undefined")
            return
        sg_folder.accepted = done
        sg_folder.show(title, mode, without)
    }
    function fileMove() {
        folderPicker(qsTr("Move To"), 1, ml.getSelectFolderIds(),
                     onSelection(function(list, target) { list.fileMove(target) }))
    }
    function fileMoveInSafeBox() {
        folderPicker(qsTr("Move"), 2, ml.getSelectFolderIds(),
                     onSelection(function(list, target) { list.fileMoveInSafeBox(target.fid, target.serialNo) }))
    }
    function fileMoveOutSafeBox() {
        folderPicker(qsTr("Move Out"), 1, [],
                     onSelection(function(list, target) { list.fileMove(target.fid, target.serialNo) }))
    }
    function uploadAllowed() {
        if (typeof zrTab !== "undefined" && zrTab && zrTab.noUploadPower) {
            zrTab.showNoUploadAlertView()
            return false
        }
        return true
    }
    function copyFileTo() {
        if (uploadAllowed())
            folderPicker(qsTr("Copy To"), 3, [], onSelection(function(list, target) { list.fileCopyTo(target) }))
    }
    function copyToDisk() {
        if (uploadAllowed())
            folderPicker(qsTr("Copy To"), 5, [], onSelection(function(list, target) { list.fileCopyTo(target) }))
    }
    function copyToOutside() {
        if (ml.modelType === Common.FT_Samb)
            return copyToDisk()
        showDialog("CopyToDialog.qml", { oper: oper_type_copytooutside, title: qsTr("Copy To Outside") },
                   function(list, dialog) { copiedToOutside(list, dialog.info) })
    }
    function fileDownload() {
        if (typeof sg_downFolder === "undefined")
            return
        sg_downFolder.accepted = onSelection(function(list, path) { list.fileDownload(path) })
        sg_downFolder.show()
    }
    function fileSharing() {
        if (typeof sg_shareFileView === "undefined")
            return
        sg_shareFileView.accepted = onSelection(function(list, answer) { list.fileSharing(answer) })
        sg_shareFileView.show()
    }
    function fileMoveToSafeBox() {
        var n = ml.selectNum
        confirm(qsTr("Are you sure move %1 files to safe box?").arg(n), qsTr("Tip"),
                onSelection(function(list) { list.fileMoveToSafeBox() }))
    }
    function fileAddToLabel() {
        var row = ml.get(-1)
        showDialog("SelectLabelDialog.qml", { oper: oper_type_selectlabel, title: qsTr("Add To Label"), text: row.name || "" },
                   function(list, dialog) { list.fileAddToLabel(dialog.ids) })
    }
    function fileRemoveFromLabel() { ml.fileDelFromLabel(0) }
    function fileCollect() { ml.fileCollect() }
    function fileCancelCollect() { ml.fileCancelCollect() }
    function fileClearUp() {
        confirm(qsTr("Clear up files cannot be retrieved. Are you sure to clear up the recycle bin?"), qsTr("Clear Up Tip"),
                function() { ml.fileClearUp() })
    }
    function fileDeletePermanently() {
        confirm(qsTr("Delete file cannot be retrieved. Are you sure to delete it?"), qsTr("Delete File Tip"),
                onSelection(function(list) { list.fileDeletePermanently() }))
    }
    function fileRestore() {
        confirm(qsTr("Are you sure to restore these files?", "", ml.selectNum), qsTr("Restore File Tip"),
                onSelection(function(list) { list.fileRestore() }))
    }
    function clickFileRestore() {
        confirm(qsTr("The file cannot be opened in the recycle bin. Please restore and try again"), qsTr("Tip"),
                onSelection(function(list) { list.fileRestore() }), qsTr("Restore"))
    }
    function newLabel() {
        showDialog("NewLabelDialog.qml", { oper: oper_type_newlabel, title: qsTr("New Label"), text: qsTr("New Label") })
    }
    function renameLabel() {
        var row = ml.get(-1)
        showDialog("NewLabelDialog.qml", { oper: oper_type_renamelabel, title: qsTr("Rename Label"), text: row.name || "" })
    }
    function deleteLabel() {
        showDialog("DeleteDialog.qml", { oper: oper_type_deletelabel, title: qsTr("Delete Label"),
                                         text: qsTr("Are you sure delete %1 labels?").arg(ml.selectNum) },
                   function(list) { list.deleteLabel() })
    }
    function safeBoxSettingPassword() {
        showDialog("SafeBoxSettingPassword.qml", { oper: oper_type_safeboxpassword, title: qsTr("SafeBox Setting Password") })
    }
    function fileCreateExtlink() {
        if (typeof alert_create_extlink === "undefined")
            return
        alert_create_extlink.accepted = onSelection(function(list, title, code) { list.fileCreateExtlink(title, code) })
        alert_create_extlink.show()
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
        case oper_type_rename: return ml.fileRename(dialog.index, dialog.text)
        case oper_type_newfolder: return ml.newFolder(dialog.text)
        case oper_type_newlabel: return ml.newLabel(dialog.text)
        case oper_type_renamelabel: return ml.renameLabel(dialog.text)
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
