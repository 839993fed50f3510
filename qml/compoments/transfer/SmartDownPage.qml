import QtQuick 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../base"
import "js/transfer.js" as TS

// Downloads the device runs by itself from a link: the tasks in progress and
// the finished ones, one tab at a time (a tab's list is made afresh).
Rectangle {
    id: root
    objectName: "smartDownPage"
    color: Theme.colorWhite

    // 0 in progress, 1 finished.
    property int currentTab: 0
    // How often the list in progress is read again (tests shorten it).
    property int refreshInterval: 10000
    readonly property alias content: content
    readonly property alias addDialog: addDialog
    readonly property QtObject sdModel: content.item ? content.item.sdModel : null
    readonly property bool hasRows: sdModel !== null && sdModel.fileNum > 0
    readonly property bool isCheck: sdModel !== null && sdModel.isCheck

    function showTab(index) {
        currentTab = index
        content.sourceComponent = index === 0 ? downPanel : finishPanel
    }
    function refresh() {
        if (currentTab === 0)
            sdModel.loadData()
        else
            sdModel.refershData()
    }
    // Every delete asks first; the box asks whether the files go too.
    function confirmDelete(message, action) {
        sg_alert.showCheck(message, qsTr("Delete download file"), qsTr("Tip"))
        sg_alert.conform = function(deleteFiles) { action(deleteFiles === true) }
    }
    // A delete question about the tasks chosen in list: its answer deletes
    // those, by id, whatever the list reads meanwhile (the list in progress is
    // read every ten seconds). With none chosen, nothing is asked.
    function askDelete(list, message, remove) {
        TS.askOnChosen(list, function(answer) { root.confirmDelete(message, answer) }, remove)
    }
    // A row's own delete points at its row first, as a right click does.
    function askDeleteRow(list, row, remove) {
        list.singleSelect(row, true)
        askDelete(list, qsTr("Are you sure delete download task ?"), remove)
    }
    function addTask(link) {
        if (typeof sg_folder === "undefined")
            return
        var panelModel = sdModel
        sg_folder.show(qsTr("Storage To:"), 6, [], undefined, function(folder) { panelModel.addTaskSource(folder, link) })
    }

    Item {
        id: tabs
        width: parent.width
        height: 44
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.bottom: parent.bottom
            spacing: 24
            Repeater {
                model: [qsTr("tab_download"), qsTr("tab_finish")]
                Item {
                    width: tabText.implicitWidth
                    height: 36
                    Text {
                        id: tabText
                        objectName: index === 0 ? "sdTabDownload" : "sdTabFinish"
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.bold: root.currentTab === index
                        color: root.currentTab === index ? Theme.themeColor : Theme.textColor
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 2
                        visible: root.currentTab === index
                        color: Theme.themeColor
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.showTab(index)
                    }
                }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.lineColor
        }
    }

    Item {
        id: toolBar
        anchors.top: tabs.bottom
        width: parent.width
        height: Theme.menuBarHeight + 8
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            TS_ToolButton {
                objectName: "sdAddTaskButton"
                text: qsTr("Add Task")
                onClicked: addDialog.show()
            }
            TS_ToolButton {
                objectName: "sdAllStart"
                visible: root.currentTab === 0 && !root.isCheck
                enabled: root.hasRows && (root.sdModel.taskState === 1 || root.sdModel.taskState === 2)
                text: qsTr("All Start")
                icon_src: "qrc:/compoments/transfer/Image/ts_start@2x.png"
                onClicked: root.sdModel.allStart()
            }
            TS_ToolButton {
                objectName: "sdAllPause"
                visible: root.currentTab === 0 && !root.isCheck
                enabled: root.hasRows && (root.sdModel.taskState === 0 || root.sdModel.taskState === 2)
                text: qsTr("All Pause")
                icon_src: "qrc:/compoments/transfer/Image/ts_pause@2x.png"
                onClicked: root.sdModel.allPause()
            }
            TS_ToolButton {
                objectName: "sdAllDelete"
                visible: !root.isCheck
                enabled: root.hasRows
                text: root.currentTab === 0 ? qsTr("All Delete") : qsTr("All Clear")
                icon_src: "qrc:/compoments/transfer/Image/ts_delete@2x.png"
                onClicked: {
                    var m = root.sdModel
                    root.confirmDelete(qsTr("Are you sure delete all download task ?"),
                                       function(files) { m.allDelete(files) })
                }
            }
            TS_ToolButton {
                objectName: "sdDeleteSelect"
                visible: root.isCheck
                text: root.currentTab === 0 ? qsTr("Delete") : qsTr("Clear")
                icon_src: "qrc:/compoments/transfer/Image/ts_delete@2x.png"
                onClicked: {
                    var m = root.sdModel
                    root.askDelete(m, qsTr("Are you sure delete select download task ?"),
                                   function(files) { m.deleteSelect(files) })
                }
            }
        }
        TS_IconButton {
            objectName: "sdRefresh"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            icon_src: "qrc:/compoments/transfer/Image/ts_refresh@2x.png"
            onClicked: root.refresh()
        }
    }

    Loader {
        id: content
        objectName: "sdContent"
        anchors.top: toolBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
    }

    Component {
        id: downPanel
        SD_TaskPanel {
            id: panel
            objectName: "sdDownPanel"
            sdModel: SmartDownModel {
                zr: zrTab.zrDevice
            }
            rowDelegate: TS_QueueCell {
                width: panel.list.width
                deviceRun: true
                isDown: true
                fileType: model["$FileIcon"]
                fileName: model["$FileName"]
                receiveSize: model["$ReceiveSize"]
                fileSize: model["$FileSize"]
                status: model["$Status"]
                pval: model["$PVal"]
                speed: model["$Speed"]
                runText: status === 2 ? model["$Speed"]
                                      : status === 5 ? panel.sdModel.exceptionText(4)
                                                     : panel.sdModel.statusText(status)
                selected: model["$Selected"]
                onRowClicked: panel.sdModel.singleSelect(index)
                onCheckClicked: panel.sdModel.multiSelect(index)
                onStartClicked: panel.sdModel.startTask(index)
                onPauseClicked: panel.sdModel.pauseTask(index)
                onDeleteClicked: {
                    var m = panel.sdModel
                    root.askDeleteRow(m, index, function(files) { m.deleteTask(-1, files) })
                }
            }
            Timer {
                interval: root.refreshInterval
                running: true
                repeat: true
                onTriggered: panel.sdModel.loadData()
            }
            Component.onCompleted: sdModel.loadData()
        }
    }
    Component {
        id: finishPanel
        SD_TaskPanel {
            id: panel
            objectName: "sdFinishPanel"
            sdModel: SmartDownFinishModel {
                zr: zrTab.zrDevice
            }
            rowDelegate: SD_FinishCell {
                width: panel.list.width
                fileType: model["$FileIcon"]
                fileName: model["$FileName"]
                fileSize: model["$FileSize"]
                fileDate: model["$FileDate"]
                status: model["$Status"]
                exceptionText: panel.sdModel.exceptionText(model["$Exception"])
                selected: model["$Selected"]
                onRowClicked: panel.sdModel.singleSelect(index)
                onCheckClicked: panel.sdModel.multiSelect(index)
                onRestartClicked: panel.sdModel.startIndex(index)
                onDeleteClicked: {
                    var m = panel.sdModel
                    root.askDeleteRow(m, index, function(files) { m.deleteIndex(-1, files) })
                }
            }
        }
    }

    SD_AddTaskDialog {
        id: addDialog
        onAccepted: function(link) { root.addTask(link) }
    }

    Component.onCompleted: showTab(0)
}
