import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../base"
import "js/transfer.js" as TS

// One row of an upload or download queue: name, bytes done of the size, the
// state in words with a progress bar, and start or pause and delete buttons.
Rectangle {
    id: root
    height: 50
    color: selected || hover.containsMouse || statusTip.hovered ? Theme.cellSelectColor : Theme.colorWhite

    property bool isDown: false
    property int fileType: 0
    property string fileName: ""
    property string receiveSize: ""
    property string fileSize: ""
    property var writeSize: 0
    property int status: 0
    property real pval: 0
    property string speed: ""
    property string msg: ""
    property bool selected: false
    property real sizeWidth: 140
    property real statusWidth: 260
    property real operateWidth: 90
    // A download the device runs: its own state codes (3 paused, 5 failed)
    // and the state text the page gives.
    property bool deviceRun: false
    property string runText: ""
    readonly property bool stopped: deviceRun ? (status === 3 || status === 5) : (status === 3 || status === 4)
    readonly property bool failed: deviceRun ? status === 5 : status === 4

    signal rowClicked()
    signal checkClicked()
    signal startClicked()
    signal pauseClicked()
    signal deleteClicked()
    signal detailClicked()

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.rowClicked()
    }
    Image {
        id: check
        x: 16
        width: 16
        height: 16
        anchors.verticalCenter: parent.verticalCenter
        source: root.selected ? "qrc:/compoments/base/Image/checkbox-on@2x.png"
                              : "qrc:/compoments/base/Image/checkbox-off@2x.png"
        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            onClicked: root.checkClicked()
        }
    }
    Image {
        id: icon
        anchors.left: check.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.cellIconHeight
        height: Theme.cellIconHeight
        source: TS.iconOf(zrComm.getMediaTypeName(root.fileType))
    }
    SKCutText {
        id: name
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: sizeText.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.fileName
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: Theme.textColor
    }
    SKCutText {
        id: sizeText
        objectName: "ts_size_text"
        x: root.width - root.operateWidth - root.statusWidth - root.sizeWidth
        width: root.sizeWidth - 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.receiveSize + "/" + root.fileSize
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: Theme.textColor2
    }
    Item {
        id: statusColumn
        objectName: "ts_status"
        x: root.width - root.operateWidth - root.statusWidth
        width: root.statusWidth - 16
        height: parent.height
        Text {
            id: statusText
            objectName: "ts_status_text"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: bar.top
            anchors.bottomMargin: 5
            text: root.deviceRun ? TS.escapeHtml(root.runText)
                                 : TS.statusText(root.status, root.isDown, root.writeSize, root.speed, root.msg,
                                                 root.fileType, Theme.normalblue)
            textFormat: Text.StyledText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: root.failed ? Theme.errorText : Theme.noticeText
        }
        Rectangle {
            id: bar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: 8
            height: 4
            radius: 2
            color: Theme.lineColor
            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, root.pval))
                height: parent.height
                radius: 2
                color: root.failed ? Theme.errorText : Theme.themeColor
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: !root.deviceRun && root.status === 4 && root.fileType === 5
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: root.detailClicked()
        }
        // A state the column cuts (a long failure reason) is read whole where
        // the pointer rests on it; the row stays lit there.
        SKCutTextTip {
            id: statusTip
            anchors.fill: parent
            source: statusText
            tipName: "ts_status_tip"
        }
    }
    Row {
        x: root.width - root.operateWidth
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        TS_IconButton {
            objectName: "ts_row_start"
            visible: root.stopped
            icon_src: "qrc:/compoments/transfer/Image/ts_start@2x.png"
            onClicked: root.startClicked()
        }
        TS_IconButton {
            objectName: "ts_row_pause"
            visible: !root.stopped
            icon_src: "qrc:/compoments/transfer/Image/ts_pause@2x.png"
            onClicked: root.pauseClicked()
        }
        TS_IconButton {
            objectName: "ts_row_delete"
            icon_src: "qrc:/compoments/transfer/Image/ts_delete@2x.png"
            onClicked: root.deleteClicked()
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        height: 1
        color: Theme.lineColor
    }
}
