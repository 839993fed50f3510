import QtQuick 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../base"
import "js/transfer.js" as TS

// The failed files of one uploaded or downloaded folder, over a mask that
// takes every click until it is closed.
Popup {
    id: root
    objectName: "sg_failTask"
    width: 500
    height: 350
    anchors.centerIn: Overlay.overlay
    modal: true
    // Takes the keyboard as it opens, so that Escape reaches it.
    focus: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    Overlay.modal: Rectangle { color: Theme.maskColor }

    property alias zr: failModel.zr
    property alias title: titleText.text
    readonly property alias failModel: failModel

    function show(title, isDown, file) {
        root.title = title
        root.open()
        failModel.isDown = isDown
        failModel.task = file
        failModel.resetData()
    }

    TSFailListModel {
        id: failModel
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
            SKCutText {
                id: titleText
                objectName: "ts_fail_title"
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.right: closeButton.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
                color: Theme.textColor
            }
            TS_IconButton {
                id: closeButton
                objectName: "ts_fail_close"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                icon_src: "qrc:/compoments/transfer/Image/ts_close@2x.png"
                onClicked: root.close()
            }
        }
        Rectangle {
            id: columns
            anchors.top: head.bottom
            width: parent.width
            height: Theme.cellHeadHeight
            color: Theme.backgroundColor
            Row {
                anchors.fill: parent
                anchors.leftMargin: 20
                TS_HeadText {
                    width: 230
                    text: qsTr("ts_file_name")
                }
                TS_HeadText {
                    width: 90
                    text: qsTr("ts_file_size")
                }
                TS_HeadText {
                    width: 140
                    text: qsTr("ts_file_msg")
                }
            }
        }
        ListView {
            id: list
            objectName: "ts_fail_list"
            anchors.top: columns.bottom
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            width: parent.width
            clip: true
            model: failModel
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: SKScrollBar {}
            delegate: Item {
                width: list.width
                height: 50
                Image {
                    id: icon
                    x: 20
                    width: 24
                    height: 24
                    anchors.verticalCenter: parent.verticalCenter
                    source: TS.iconOf(zrComm.getMediaTypeName(model["$FileType"]))
                }
                SKCutText {
                    anchors.left: icon.right
                    anchors.leftMargin: 8
                    width: 198
                    anchors.verticalCenter: parent.verticalCenter
                    text: model["$FileName"]
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.textColor
                }
                SKCutText {
                    x: 250
                    width: 80
                    anchors.verticalCenter: parent.verticalCenter
                    text: model["$FileSize"]
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.textColor2
                }
                Text {
                    id: reason
                    objectName: "ts_fail_reason"
                    x: 340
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
                    tipName: "ts_fail_reason_tip"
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
        SKDefaultView {
            id: emptyView
            objectName: "ts_fail_empty"
            anchors.centerIn: list
            visible: false
            icon_name: "fail"
        }
        BusyIndicator {
            id: busy
            objectName: "ts_fail_busy"
            anchors.centerIn: list
            running: false
            visible: running
        }
    }

    Connections {
        target: failModel
        function onSg_showLoading() {
            emptyView.visible = false
            busy.running = true
        }
        function onSg_cancelLading() {
            busy.running = false
        }
        function onSg_DefaultStateChange(dState, message) {
            emptyView.visible = dState !== 0
            emptyView.text = message
        }
    }
}
