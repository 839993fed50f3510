import QtQuick 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15
import Zandoril.Model 1.0
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "../base"
import "js/transfer.js" as TS

// The copies the device could not finish, over a mask: retry or delete one,
// or the ticked ones.
Popup {
    id: root
    objectName: "copyFailList"
    width: 600
    height: 450
    anchors.centerIn: Overlay.overlay
    modal: true
    // Takes the keyboard as it opens, so that Escape reaches it.
    focus: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    Overlay.modal: Rectangle { color: Theme.maskColor }

    property alias zr: failModel.zr
    readonly property alias failModel: failModel
    property string title: qsTr("Fail copy")

    function show() {
        root.title = qsTr("Fail copy")
        root.open()
        failModel.resetData()
    }

    CopyFailModel {
        id: failModel
        onFileNumChanged: root.title = qsTr("Total %1 fail copy", "", fileNum).arg(CountText.grouped(fileNum))
    }

    background: Item {
        Rectangle {
            id: panel
            anchors.fill: parent
            radius: Theme.radius
            color: Theme.colorWhite
        }
        DropShadow {
            anchors.fill: panel
            source: panel
            radius: 12
            samples: 25
            color: Theme.maskColor
        }
    }

    contentItem: Item {
        // The keyboard is in the dialog from its opening, and Escape, from
        // wherever it is inside, does what the close button does.
        focus: true
        Keys.onEscapePressed: root.close()
        Item {
            id: head
            width: parent.width
            height: 44
            Text {
                objectName: "copyFailTitle"
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
                color: Theme.textColor
            }
            TS_IconButton {
                objectName: "copyFailClose"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                icon_src: "qrc:/compoments/transfer/Image/ts_close@2x.png"
                onClicked: root.close()
            }
        }
        TS_ListHeader {
            id: columns
            anchors.top: head.bottom
            width: parent.width
            isAll: failModel.isAll
            sizeWidth: 90
            statusWidth: 150
            operateWidth: 80
            nameTitle: qsTr("file_name")
            sizeTitle: qsTr("file_num")
            statusTitle: qsTr("file_status")
            operateTitle: qsTr("file_operate")
            onAllClicked: failModel.allSelect()
        }
        ListView {
            id: list
            objectName: "copyFailRows"
            anchors.top: columns.bottom
            anchors.bottom: foot.top
            width: parent.width
            clip: true
            model: failModel
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: SKScrollBar {}
            delegate: Rectangle {
                width: list.width
                height: 50
                color: model["$Selected"] ? Theme.cellSelectColor : Theme.colorWhite
                MouseArea {
                    anchors.fill: parent
                    onClicked: failModel.multiSelect(index)
                }
                Image {
                    id: check
                    x: 16
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                    source: model["$Selected"] ? "qrc:/compoments/base/Image/checkbox-on@2x.png"
                                               : "qrc:/compoments/base/Image/checkbox-off@2x.png"
                }
                Image {
                    id: icon
                    anchors.left: check.right
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: Theme.cellIconHeight
                    height: Theme.cellIconHeight
                    source: TS.iconOf(zrComm.getMediaTypeName(model["$FileType"]))
                }
                Column {
                    anchors.left: icon.right
                    anchors.leftMargin: 8
                    width: list.width - 16 - 16 - 12 - Theme.cellIconHeight - 8 - 90 - 150 - 80 - 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    SKCutText {
                        width: parent.width
                        text: model["$FileName"]
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: Theme.textColor
                    }
                    SKCutText {
                        width: parent.width
                        text: model["$FileInfo"]
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        color: Theme.noticeText
                    }
                }
                Text {
                    x: list.width - 80 - 150 - 90
                    width: 80
                    anchors.verticalCenter: parent.verticalCenter
                    text: model["$FileNum"]
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.textColor2
                }
                Text {
                    id: reason
                    objectName: "copyFailReason"
                    x: list.width - 80 - 150
                    width: 140
                    anchors.verticalCenter: parent.verticalCenter
                    text: model["$ErrorMsg"]
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.errorText
                }
                // A reason the column cuts is read whole where the pointer rests.
                SKCutTextTip {
                    x: reason.x
                    width: reason.width
                    height: parent.height
                    source: reason
                    tipName: "copyFailReasonTip"
                }
                Row {
                    x: list.width - 80
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    TS_IconButton {
                        objectName: "copyFailRetry"
                        icon_src: "qrc:/compoments/transfer/Image/ts_refresh@2x.png"
                        onClicked: failModel.singleTry(index)
                    }
                    TS_IconButton {
                        objectName: "copyFailDelete"
                        icon_src: "qrc:/compoments/transfer/Image/ts_delete@2x.png"
                        onClicked: failModel.singleDel(index)
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    x: 16
                    width: parent.width - 32
                    height: 1
                    color: Theme.lineColor
                }
            }
        }
        SKDefaultView {
            id: emptyView
            objectName: "copyFailEmpty"
            anchors.centerIn: list
            visible: false
            icon_name: "fail"
        }
        BusyIndicator {
            id: busy
            anchors.centerIn: list
            running: false
            visible: running
        }
        Item {
            id: foot
            anchors.bottom: parent.bottom
            width: parent.width
            height: 55
            Rectangle {
                width: parent.width
                height: 1
                color: Theme.lineColor
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                SKButton {
                    objectName: "copyBatchTry"
                    height: 30
                    auto_mini_width: 90
                    text: qsTr("Batch Try")
                    enabled: failModel.isCheck
                    onClicked: failModel.batchTry()
                }
                SKButton {
                    objectName: "copyBatchDelete"
                    height: 30
                    auto_mini_width: 90
                    isWhite: true
                    text: qsTr("Batch Delete")
                    enabled: failModel.isCheck
                    onClicked: failModel.batchDel()
                }
            }
        }
    }

    Connections {
        target: failModel
        function onSg_showLoading() {
            busy.running = true
        }
        function onSg_cancelLading() {
            busy.running = false
        }
        function onSg_DefaultStateChange(dState, message) {
            emptyView.visible = dState !== 0
            emptyView.text = message
        }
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
    }
}
