import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import QtGraphicalEffects 1.15
import Zandoril.Theme 1.0
import Zandoril.Model 1.0
import "Cell"
import "js/modalkeys.js" as ModalKeys

// Destination-folder picker of a device page: storage roots at the left, the
// folder tree of the chosen root at the right.
Popup {
    id: root
    objectName: "folderPicker"
    // Over the whole window, which its shade dims as every modal dialog's does.
    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    Overlay.modal: Rectangle { color: Theme.maskColor }
    closePolicy: Popup.NoAutoClose
    // The new-folder field takes the keyboard inside the dialog.
    focus: true
    onOpened: contentItem.forceActiveFocus()

    property string title: qsTr("Title")
    property int dType: 0
    property var accepted: null
    property var rejected: null
    property bool isClose: false
    property var fileIds: []
    property var groupInfo: ({})
    property bool cellClick: false
    property bool showLists: true
    // The chosen root takes files: not a public group the user may only view.
    property bool mayAdd: true
    readonly property alias roots: fatherModel
    readonly property alias tree: treeModel

    function getFileType(fType) {
        var base = "qrc:/compoments/base/Image/cell/"
        switch (fType) {
        case 0: return base + "cell_disk@2x.png"
        case 1: return base + "cell_usb@2x.png"
        case 2: return base + "cell_sd@2x.png"
        case 3: return base + "cell_samba@2x.png"
        case 4: return base + "cell_tmp@2x.png"
        case 5: return base + "cell_group@2x.png"
        default: return base + "cell_folder@2x.png"
        }
    }

    // Opens the picker for one action. shown: the folder of the page it opens
    // from (a folder map, optional); its disk or group is the root chosen
    // first. done: what OK does with the folder chosen; group: the group a
    // move inside a group stays in. Open already, it carries the action it
    // was opened for, title and OK alike, and this one is not taken (false).
    function show(tip, dataType, fIds, shown, done, group) {
        if (opened || visible)
            return false
        accepted = done === undefined ? null : done
        rejected = null
        if (group !== undefined)
            groupInfo = group
        title = tip
        dType = dataType === undefined ? 0 : dataType
        fileIds = fIds === undefined ? [] : fIds
        treeModel.clearData()
        fatherModel.resetData(shown ? shown : ({}))
        newFolderBtn.visible = [0, 1, 2, 4].indexOf(dType) >= 0
        open()
        isClose = false
        showLists = true
        return true
    }
    function dissmis() {
        isClose = true
        close()
    }
    function clearCallbacks() {
        accepted = null
        rejected = null
    }
    // What OK on folder is told instead of being done (empty: it is done). A
    // public group the user may only view takes nothing, whatever the
    // operation; an upload is told so in the words of the group's own page.
    function refusal(folder) {
        if (fatherModel.mayAddTo(folder))
            return ""
        return dType === 0 ? qsTranslate("PubGroupFileListPage", "You can only view this group, not upload to it.")
                           : qsTr("You can only view this group, not add files to it.")
    }
    function confirm() {
        var folder = treeModel.getSelectData()
        // Refused, the dialog stays open for another choice and nothing is done.
        var refused = refusal(folder)
        if (refused !== "") {
            toast.info(refused)
            return
        }
        var cb = accepted
        dissmis()
        clearCallbacks()
        if (typeof cb === "function")
            cb(folder)
    }
    function reject() {
        var cb = rejected
        dissmis()
        clearCallbacks()
        if (typeof cb === "function")
            cb()
    }
    function showToast(level, message) {
        if (level === 1)
            toast.success(message)
        else if (level === 2)
            toast.error(message)
        else
            toast.info(message)
    }

    TreeFatherModel {
        id: fatherModel
        zr: zrTab.zrDevice
        dataType: root.dType
        groupInfo: root.groupInfo
        onSelectChange: {
            root.mayAdd = fatherModel.mayAddTo(item)
            treeModel.diskInfo = item
            treeModel.resetData(root.fileIds)
            // The root chosen for the user shows, wherever it is in the list.
            rootList.positionViewAtIndex(fatherModel.selectedRow(), ListView.Contain)
        }
        onSg_notifyStatus: root.showToast(level, message)
        onSg_showLoading: {
            boxLoad.show()
        }
        onSg_cancelLading: boxLoad.dissmis()
        onSg_DefaultStateChange: {
            if (dState === 0) {
                boxEmpty.visible = false
                root.showLists = true
            } else {
                boxEmpty.text = message
                boxEmpty.visible = true
                root.showLists = false
            }
        }
    }
    TreeModel {
        id: treeModel
        zr: zrTab.zrDevice
        onSg_notifyStatus: root.showToast(level, message)
        onSg_showLoading: treeLoad.show()
        onSg_cancelLading: treeLoad.dissmis()
        onSg_DefaultStateChange: {
            if (dState === 0) {
                treeEmpty.visible = false
            } else {
                treeEmpty.text = message
                treeEmpty.visible = true
            }
        }
    }

    background: Item {}

    contentItem: Item {
        // The keyboard is in the dialog from its opening, and Escape, from
        // wherever it is inside, does what the close button does.
        focus: true
        Keys.onEscapePressed: root.reject()
        // The menu it was chosen from may hand the keyboard back to the page
        // as it goes: it comes back here, unless another dialog took it.
        onActiveFocusChanged: {
            if (!activeFocus && root.opened)
                Qt.callLater(function() {
                    if (root.opened && !ModalKeys.inDialog(Window.activeFocusItem))
                        root.contentItem.forceActiveFocus()
                })
        }
        DropShadow {
            anchors.fill: box
            source: box
            horizontalOffset: 3
            verticalOffset: 3
            radius: 8
            samples: 17
            color: Qt.rgba(0, 0, 0, 0.15)
        }
        Rectangle {
            id: box
            width: 600
            height: 400
            radius: 8
            anchors.centerIn: parent
            color: Theme.colorWhite
            clip: true

            Item {
                id: head
                width: parent.width
                height: Theme.navTitleHeight
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 15
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.title
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                    color: Theme.textColor
                }
                SKIconButton {
                    objectName: "pickerClose"
                    width: 30
                    height: 30
                    icon_width: 18
                    icon_height: 18
                    icon_url: "qrc:/compoments/base/Image/nav_close@2x.png"
                    anchors.right: parent.right
                    anchors.rightMargin: 5
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: root.reject()
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.lineColor
                }
            }

            // Column ids are no Item property names: inside a delegate an id
            // such as "left" would read the cell's own anchor line instead.
            Rectangle {
                id: rootColumn
                anchors.top: head.bottom
                anchors.bottom: foot.top
                width: 180
                color: "#F8FAFB"
                ListView {
                    id: rootList
                    objectName: "pickerRoots"
                    anchors.fill: parent
                    visible: root.showLists
                    clip: true
                    model: fatherModel
                    section.property: "$GroupText"
                    section.delegate: Item {
                        width: parent ? parent.width : 180
                        height: 40
                        Text {
                            anchors.left: parent.left
                            anchors.leftMargin: 8
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 10
                            text: section
                            textFormat: Text.PlainText
                            color: Theme.noticeText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontPixel
                        }
                    }
                    delegate: SKFDiskCell {
                        width: rootColumn.width
                        selected: model["$DataSelect"] === true
                        diskType: root.getFileType(model["$FileType"])
                        diskName: model["$FileName"]
                        onCellClicked: {
                            root.cellClick = true
                            fatherModel.selectWithIndex(index)
                        }
                    }
                    ScrollBar.vertical: SKScrollBar {}
                }
            }

            Item {
                id: treeColumn
                anchors.top: head.bottom
                anchors.bottom: foot.top
                anchors.left: rootColumn.right
                anchors.right: parent.right
                ListView {
                    id: treeList
                    objectName: "pickerTree"
                    anchors.fill: parent
                    visible: root.showLists
                    clip: true
                    model: treeModel
                    delegate: SKFFolderCell {
                        width: treeColumn.width
                        dataType: model["$DataType"]
                        dataLevel: model["$FileLevel"]
                        dataName: model["$FileName"]
                        editType: model["$EditType"]
                        selected: model["$DataSelect"] === true
                        picker: root
                        onCellClicked: {
                            root.cellClick = true
                            treeModel.selectWithIndex(index)
                        }
                        onCreateFolder: treeModel.newFolder(index, name)
                    }
                    ScrollBar.vertical: SKScrollBar {}
                }
                SKDefaultView {
                    id: treeEmpty
                    visible: false
                    text: qsTr("No Data")
                    anchors.centerIn: parent
                }
                SKLoadView {
                    id: treeLoad
                    color: "transparent"
                }
            }

            Item {
                id: foot
                anchors.bottom: parent.bottom
                width: parent.width
                height: 45
                Rectangle {
                    anchors.top: parent.top
                    width: parent.width
                    height: 1
                    color: Theme.lineColor
                }
                SKImgButton {
                    id: newFolderBtn
                    objectName: "pickerNewFolder"
                    height: 30
                    anchors.left: parent.left
                    anchors.leftMargin: 15
                    anchors.verticalCenter: parent.verticalCenter
                    img_src: "qrc:/compoments/base/Image/btn_folder@2x.png"
                    btn_txt: qsTr("New Folder")
                    enabled: treeModel.hasNewFolder && !treeModel.isEdit && root.mayAdd
                    onClicked: {
                        root.cellClick = false
                        treeModel.addFolderItem()
                    }
                }
                Row {
                    spacing: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 15
                    anchors.verticalCenter: parent.verticalCenter
                    SKButton {
                        objectName: "pickerOk"
                        width: 70
                        height: 30
                        auto_mini_width: 70
                        text: qsTr("OK")
                        enabled: treeModel.hasSelect
                        onClicked: root.confirm()
                    }
                    SKButton {
                        objectName: "pickerCancel"
                        width: 70
                        height: 30
                        auto_mini_width: 70
                        isWhite: true
                        text: qsTr("Cancel")
                        onClicked: root.reject()
                    }
                }
            }

            SKDefaultView {
                id: boxEmpty
                visible: false
                text: qsTr("No Data")
                anchors.centerIn: parent
            }
            SKLoadView {
                id: boxLoad
                color: "transparent"
            }
            SKMessage {
                id: toast
                objectName: "pickerToast"
            }
        }
    }
}
