import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Media 1.0
import Zandoril.Model 1.0
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "../../base"
import "../../base/js/selection.js" as Selection
import "../../menu"

// One level of a link's contents: its top level or a folder in it.
Rectangle {
    id: root
    objectName: "extlinkFileListPage"
    color: Theme.colorWhite

    property alias zr: fileModel.zr
    property alias thumb: fileModel.thumb
    property bool deviceMode: false
    property var extlinkItem: ({})
    property var fileItem: ({})
    property bool isSort: false
    property int sortType: 3
    readonly property alias model: fileModel
    readonly property alias list: listView
    readonly property alias feedback: feedback
    readonly property bool showDownBar: !deviceMode && fileModel.isCheck && !contextMenu.visible

    // A folder was opened: the browser pushes a page for it.
    signal openFolderPage(var folder)

    function refershData() {
        fileModel.refreshData()
    }
    // The entries chosen when the folder dialog opens are downloaded, by id,
    // whatever the page reloads meanwhile; from the menu, those it was opened on.
    function download() {
        var held = menuPointed !== null ? menuPointed : fileModel.selectionSnapshot()
        if (!fileModel.holdsRows(held))
            return
        var answer = Selection.held(fileModel, function(path) { fileModel.fileDownload(path) }, held)
        if (typeof sg_downFolder === "undefined") {
            answer(zrSdk.savePath)
            return
        }
        sg_downFolder.accepted = answer
        sg_downFolder.show()
    }
    // The menu's entries: the row it was opened on (taken when it opened),
    // found again by id.
    function pointedAt() {
        return fileModel.selectionSnapshot()
    }
    property var menuPointed: null
    function actOnPointed(pointed, operation) {
        menuPointed = pointed
        try {
            root[operation]()
        } finally {
            menuPointed = null
        }
    }
    function openPointed() {
        if (menuPointed !== null && !fileModel.selectHeld(menuPointed))
            return
        fileModel.openFileItem(fileModel.currentSelected)
    }
    function openEntry(info) {
        if (!info.isFile) {
            root.openFolderPage(info)
            return
        }
        var kind = typeof zrComm !== "undefined" ? zrComm.getMediaTypeName(info.type) : ""
        if (kind === "image" && typeof sg_ppw !== "undefined")
            sg_ppw.open(fileModel)
        else if (kind === "video" && typeof sg_vplayer !== "undefined")
            sg_vplayer.open(fileModel, ZrMediaPlayList.LVideo)
        else if (kind === "music" && typeof sg_vplayer !== "undefined")
            sg_vplayer.open(fileModel, ZrMediaPlayList.LMusic)
        else if (["doc", "excel", "ppt", "pdf", "txt", "book"].indexOf(kind) >= 0 && typeof sg_doc !== "undefined")
            sg_doc.show(info)
        else
            fileModel.fileOpen()
    }

    ExtlinkFileListModel {
        id: fileModel
        deviceMode: root.deviceMode
        extlinkInfo: root.extlinkItem
        my: root.fileItem
        isSort: root.isSort
        sortType: root.sortType
        onIsSortChanged: refreshData()
        onSortTypeChanged: refreshData()
        onOpenFolder: function(fileInfo) { root.openEntry(fileInfo) }
        onParentChange: {
            if (typeof sg_drop_view !== "undefined" && sg_drop_view.parentModel !== undefined)
                sg_drop_view.parentModel = fileModel.parentModel
        }
    }
    ExtlinkFeedback {
        id: feedback
        model: fileModel
        onBusy: function(on) { on ? busyView.show() : busyView.dissmis() }
    }

    component HeadText: SKCutText {
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixel
        color: Theme.textColor3
    }
    readonly property real nameWidth: Math.max(200, width - 40 - 36 - 160 - 100)

    Rectangle {
        id: header
        width: parent.width
        height: Theme.cellHeadHeight
        color: Theme.backgroundColor
        Row {
            x: 20
            height: parent.height
            Item {
                width: 36
                height: parent.height
                SKImgCheckBox {
                    objectName: "selectAll"
                    anchors.verticalCenter: parent.verticalCenter
                    checked: fileModel.isAll
                    onClicked: fileModel.allSelect()
                }
            }
            HeadText {
                width: root.nameWidth
                text: fileModel.isCheck ? qsTr("Selected %1 Item").arg(CountText.grouped(fileModel.selectNum)) : qsTr("file_name")
            }
            HeadText { width: 160; text: qsTr("file_time") }
            HeadText { width: 100; text: qsTr("file_size") }
        }
    }

    ListView {
        id: listView
        objectName: "fileList"
        anchors.top: header.bottom
        anchors.bottom: downBar.visible ? downBar.top : parent.bottom
        width: parent.width
        clip: true
        model: fileModel
        ScrollBar.vertical: SKScrollBar {}
        delegate: Rectangle {
            width: listView.width
            height: Theme.cellHeight
            color: model.$Selected ? Theme.cellSelectColor : hover.containsMouse ? Theme.backgroundColor_hover
                                                                                : Theme.colorWhite
            MouseArea {
                id: hover
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: function(mouse) {
                    if (mouse.button === Qt.RightButton) {
                        fileModel.singleSelect(index, true)
                        if (!root.deviceMode)
                            contextMenu.show(root)
                    } else {
                        fileModel.singleSelect(index)
                    }
                }
                onDoubleClicked: {
                    fileModel.singleSelect(index, true)
                    fileModel.openFileItem(index)
                }
            }
            Row {
                x: 20
                height: parent.height
                Item {
                    width: 36
                    height: parent.height
                    SKImgCheckBox {
                        objectName: "rowCheck"
                        anchors.verticalCenter: parent.verticalCenter
                        checked: model.$Selected
                        onClicked: fileModel.multiSelect(index)
                    }
                }
                Item {
                    width: root.nameWidth
                    height: parent.height
                    Image {
                        id: icon
                        width: Theme.cellIconHeight
                        height: Theme.cellIconHeight
                        anchors.verticalCenter: parent.verticalCenter
                        fillMode: Image.PreserveAspectFit
                        source: model.$FileThumbUrl
                        asynchronous: true
                        // A kind without a picture of its own gets the plain file one.
                        onStatusChanged: {
                            if (status === Image.Error)
                                source = "qrc:/compoments/extlink/Image/extlink_file@2x.png"
                        }
                        Image {
                            anchors.centerIn: parent
                            width: 14
                            height: 14
                            visible: model.$FileIcon === 7 && String(model.$FileThumbUrl).indexOf("qrc:") !== 0
                            source: "qrc:/compoments/extlink/Image/extlink_play@2x.png"
                        }
                    }
                    SKCutText {
                        anchors.left: icon.right
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: model.$FileName
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontPixel
                        color: Theme.textColor
                    }
                }
                Text {
                    width: 160
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: model.$FileTime
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontPixel
                    color: Theme.textColor2
                }
                Text {
                    width: 100
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: model.$FileSize
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontPixel
                    color: Theme.textColor2
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                x: 20
                width: parent.width - 40
                height: 1
                color: Theme.lineColor
            }
        }
    }

    MenuBase {
        id: contextMenu
        objectName: "contextMenu"
        MenuBaseItem {
            text: qsTr("Open")
            onTriggered: contextMenu.call("openPointed")
        }
        MenuBaseItem {
            text: qsTr("Download")
            onTriggered: contextMenu.call("download")
        }
    }

    Rectangle {
        id: downBar
        objectName: "downBar"
        anchors.bottom: parent.bottom
        width: parent.width
        height: Theme.statusBarHeight
        visible: root.showDownBar
        color: Theme.statusBarColor
        SKButton {
            objectName: "downloadButton"
            anchors.centerIn: parent
            height: 30
            auto_mini_width: 120
            text: qsTr("Download")
            onClicked: root.download()
        }
    }

    // What the level's listing said: empty, the network, a link no longer
    // open, or the device's own words.
    SKDefaultView {
        objectName: "emptyView"
        anchors.centerIn: listView
        width: Math.min(400, listView.width - 40)
        visible: feedback.emptyState !== 0 && listView.count === 0
        icon_name: feedback.emptyState === 1 ? "normal" : "extlink"
        text: feedback.emptyMessage
    }
    SKLoadView {
        id: busyView
        anchors.fill: listView
    }
}
