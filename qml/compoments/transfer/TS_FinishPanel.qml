import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "../base"
import "js/transfer.js" as TS

// Finished transfers: tool bar, tip, the rows, the counts, the empty state.
// Shared by the transfer page and the share-link page.
Rectangle {
    id: root
    color: Theme.colorWhite

    // A TSFinishFileModel.
    property QtObject tsModel: null
    // The device tab's copy notice, where the page has one.
    readonly property Item copyNotice: typeof sg_copyView !== "undefined" ? sg_copyView : null
    readonly property bool hasNum: tsModel !== null && tsModel.totalNum > 0
    readonly property bool isCheck: tsModel !== null && tsModel.isCheck
    // The bar shows the chosen rows' button (see TS.barShowsChoice).
    property bool choiceBar: false
    readonly property bool barPointed: clearChosen.hovered
    onIsCheckChanged: choiceBar = TS.barShowsChoice(choiceBar, isCheck, barPointed)
    onBarPointedChanged: choiceBar = TS.barShowsChoice(choiceBar, isCheck, barPointed)

    // What the desktop could not open, said.
    function tell(failed) {
        if (failed !== "" && typeof sg_toast !== "undefined")
            sg_toast.error(failed)
    }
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
                objectName: "ts_clear_all"
                visible: !root.choiceBar
                enabled: root.hasNum
                text: qsTr("Clear All")
                icon_src: "qrc:/compoments/transfer/Image/ts_delete@2x.png"
                onClicked: root.confirm(qsTr("Are you sure clear all task ?"), function() { root.tsModel.clearAll() })
            }
            TS_ToolButton {
                id: clearChosen
                objectName: "ts_clear_select"
                visible: root.choiceBar
                enabled: root.hasNum
                text: qsTr("Clear Data")
                icon_src: "qrc:/compoments/transfer/Image/ts_delete@2x.png"
                // Clears the rows chosen when the question opened; it says how many.
                onClicked: TS.askOnChosen(root.tsModel, function(answer, count) {
                    root.confirm(qsTr("Are you sure you want to clear %1 selected tasks?", "", count)
                                     .arg(CountText.grouped(count)), answer)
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
        text: qsTr("Transfer> Finished")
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
            isAll: root.tsModel !== null && root.tsModel.isAll
            onAllClicked: root.tsModel.allSelect()
        }
        delegate: TS_FinishCell {
            width: list.width
            fileType: model["$FileType"]
            fileName: model["$FileName"]
            fileSize: model["$FileSize"]
            isUp: model["$Status"]
            dTime: model["$DTime"]
            savePath: model["$SavePath"]
            selected: model["$Selected"]
            onRowClicked: root.tsModel.singleSelect(index)
            onRowDoubleClicked: root.tell(root.tsModel.openFile(index))
            onCheckClicked: root.tsModel.multiSelect(index)
            onOpenClicked: root.tell(root.tsModel.openLocation(index))
            onDeleteClicked: root.tsModel.deleteItem(index)
        }
    }
    SKDefaultView {
        id: emptyView
        objectName: "ts_empty"
        anchors.centerIn: list
        visible: false
        icon_name: "normal"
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
