import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "../base"
import "js/transfer.js" as TS

// An upload or download queue: tool bar, tip, the rows, the counts, and the
// empty state. Shared by the transfer page and the share-link downloads.
Rectangle {
    id: root
    color: Theme.colorWhite

    // UploadFileModel or DownloadFileModel.
    property QtObject tsModel: null
    // The device tab's copy notice, where the page has one.
    readonly property Item copyNotice: typeof sg_copyView !== "undefined" ? sg_copyView : null
    property bool isDown: false
    readonly property bool hasNum: tsModel !== null && tsModel.totalNum > 0
    readonly property bool isCheck: tsModel !== null && tsModel.isCheck
    readonly property int taskState: tsModel !== null ? tsModel.taskState : 0
    // The bar shows the chosen tasks' buttons (see TS.barShowsChoice).
    property bool choiceBar: false
    readonly property bool barPointed: startChosen.hovered || pauseChosen.hovered || deleteChosen.hovered
    onIsCheckChanged: choiceBar = TS.barShowsChoice(choiceBar, isCheck, barPointed)
    onBarPointedChanged: choiceBar = TS.barShowsChoice(choiceBar, isCheck, barPointed)

    // A failed folder's row asks for its failed files.
    signal failDetail(string title, var file)

    // The size column holds the widest "done/size" a row can read, at any
    // window width; the name column takes what is left.
    TextMetrics {
        id: widestSize
        font.family: Theme.fontFamily
        font.pixelSize: 12
        text: "8888.88 MB/8888.88 MB"
    }
    readonly property real sizeWidth: Math.max(140, Math.ceil(widestSize.advanceWidth) + 20)

    function confirm(text, action) {
        sg_alert.show(text, qsTr("Tip"), qsTr("OK"))
        sg_alert.conform = action
    }

    Rectangle {
        id: toolBar
        objectName: "ts_toolbar"
        width: parent.width
        height: Theme.menuBarHeight + 8
        color: Theme.colorWhite
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            TS_ToolButton {
                objectName: "ts_all_start"
                visible: !root.choiceBar
                enabled: root.hasNum && (root.taskState === 1 || root.taskState === 2)
                text: qsTr("ts_all_start")
                icon_src: "qrc:/compoments/transfer/Image/ts_start@2x.png"
                onClicked: root.tsModel.startAll()
            }
            TS_ToolButton {
                objectName: "ts_all_pause"
                visible: !root.choiceBar
                enabled: root.hasNum && (root.taskState === 0 || root.taskState === 2)
                text: qsTr("ts_all_pause")
                icon_src: "qrc:/compoments/transfer/Image/ts_pause@2x.png"
                onClicked: root.tsModel.pauseAll()
            }
            TS_ToolButton {
                objectName: "ts_all_delete"
                visible: !root.choiceBar
                enabled: root.hasNum
                text: qsTr("ts_all_delete")
                icon_src: "qrc:/compoments/transfer/Image/ts_delete@2x.png"
                onClicked: root.confirm(root.isDown ? qsTr("Are you sure delete all download task ?")
                                                    : qsTr("Are you sure delete all upload task ?"),
                                        function() { root.tsModel.deleteAll() })
            }
            TS_ToolButton {
                id: startChosen
                objectName: "ts_start"
                visible: root.choiceBar
                enabled: root.hasNum
                text: qsTr("ts_start")
                icon_src: "qrc:/compoments/transfer/Image/ts_start@2x.png"
                onClicked: root.tsModel.startSelect()
            }
            TS_ToolButton {
                id: pauseChosen
                objectName: "ts_pause"
                visible: root.choiceBar
                enabled: root.hasNum
                text: qsTr("ts_pause")
                icon_src: "qrc:/compoments/transfer/Image/ts_pause@2x.png"
                onClicked: root.tsModel.pauseSelect()
            }
            TS_ToolButton {
                id: deleteChosen
                objectName: "ts_delete"
                visible: root.choiceBar
                enabled: root.hasNum
                text: qsTr("ts_delete")
                icon_src: "qrc:/compoments/transfer/Image/ts_delete@2x.png"
                // Deletes the tasks chosen when the question opened; it says how many.
                onClicked: TS.askOnChosen(root.tsModel, function(answer, count) {
                    var text = root.isDown
                            ? qsTr("Are you sure you want to delete %1 selected download tasks?", "", count)
                            : qsTr("Are you sure you want to delete %1 selected upload tasks?", "", count)
                    root.confirm(text.arg(CountText.grouped(count)), answer)
                }, function() { root.tsModel.deleteSelect() })
            }
        }
        TS_IconButton {
            objectName: "ts_refresh"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            icon_src: "qrc:/compoments/transfer/Image/ts_refresh@2x.png"
            onClicked: root.tsModel.refershData()
        }
    }
    TS_TipBar {
        id: tipBar
        anchors.top: toolBar.bottom
        width: parent.width
        text: root.isDown ? qsTr("Transfer> Download") : qsTr("Transfer> Uploading")
    }
    ListView {
        id: list
        objectName: "ts_list"
        anchors.top: tipBar.bottom
        anchors.bottom: statusBar.top
        // The device's copy notice floats over the page's lower right: while
        // it shows, the rows end above it.
        anchors.bottomMargin: TS.roomForNotice(root.copyNotice, root, statusBar.y, Theme.spacing)
        width: parent.width
        clip: true
        model: root.tsModel
        headerPositioning: ListView.OverlayHeader
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: SKScrollBar {}
        header: TS_ListHeader {
            z: 2
            width: list.width
            sizeWidth: root.sizeWidth
            isAll: root.tsModel !== null && root.tsModel.isAll
            onAllClicked: root.tsModel.allSelect()
        }
        delegate: TS_QueueCell {
            width: list.width
            sizeWidth: root.sizeWidth
            isDown: root.isDown
            fileType: model["$FileType"]
            fileName: model["$FileName"]
            receiveSize: model["$ReceiveSize"]
            fileSize: model["$FileSize"]
            writeSize: model["$WriteSize"]
            status: model["$Status"]
            pval: model["$PVal"]
            speed: model["$Speed"]
            msg: model["$Msg"]
            selected: model["$Selected"]
            onRowClicked: root.tsModel.singleSelect(index)
            onCheckClicked: root.tsModel.multiSelect(index)
            onStartClicked: root.tsModel.startFile(index)
            onPauseClicked: root.tsModel.pauseFile(index)
            onDeleteClicked: root.tsModel.deleteFile(index)
            onDetailClicked: root.failDetail(model["$FileName"], root.tsModel.getFileData(index))
        }
    }
    SKDefaultView {
        id: emptyView
        objectName: "ts_empty"
        anchors.centerIn: list
        visible: false
        icon_name: root.isDown ? "down" : "up"
    }
    TS_StatusBar {
        id: statusBar
        anchors.bottom: parent.bottom
        width: parent.width
        total: root.tsModel !== null ? root.tsModel.totalNum : 0
        loaded: root.tsModel !== null ? root.tsModel.loadNum : 0
        selected: root.tsModel !== null ? root.tsModel.selectNum : 0
    }
    Connections {
        target: root.tsModel
        // What the list says (nothing chosen for an action, say).
        function onSg_notifyStatus(code, message, level) {
            if (typeof sg_toast !== "undefined")
                TS.say(sg_toast, level, message)
        }
        function onSg_DefaultStateChange(dState, message) {
            emptyView.visible = dState !== 0
            emptyView.text = message
        }
    }
}
