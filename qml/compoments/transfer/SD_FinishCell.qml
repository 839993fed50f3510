import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"
import "js/transfer.js" as TS

// One download the device finished or gave up: name, size, when, and delete
// (and restart for a failed one).
Rectangle {
    id: root
    height: 50
    color: selected || hover.containsMouse || statusTip.hovered ? Theme.cellSelectColor : Theme.colorWhite

    property int fileType: 0
    property string fileName: ""
    property string fileSize: ""
    property string fileDate: ""
    property int status: 0
    property string exceptionText: ""
    property bool selected: false
    property real sizeWidth: 140
    property real statusWidth: 260
    property real operateWidth: 90
    readonly property bool failed: status === 5

    signal rowClicked()
    signal checkClicked()
    signal restartClicked()
    signal deleteClicked()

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
        x: root.width - root.operateWidth - root.statusWidth - root.sizeWidth
        width: root.sizeWidth - 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.fileSize
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: Theme.textColor2
    }
    Row {
        x: root.width - root.operateWidth - root.statusWidth
        width: root.statusWidth - 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Image {
            visible: root.failed
            width: 14
            height: 14
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/compoments/transfer/Image/copy_error@2x.png"
        }
        Text {
            id: statusText
            objectName: "sdFinishStatus"
            width: parent.width - (root.failed ? 20 : 0)
            anchors.verticalCenter: parent.verticalCenter
            text: root.fileDate + "  " + (root.failed ? root.exceptionText : qsTr("Downloaded"))
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: root.failed ? Theme.errorText : Theme.noticeText
        }
    }
    // Why a download failed, when its column cuts it, is read whole where the
    // pointer rests on it.
    SKCutTextTip {
        id: statusTip
        x: root.width - root.operateWidth - root.statusWidth
        width: root.statusWidth - 16
        height: parent.height
        source: statusText
        tipName: "sdFinishStatusTip"
    }
    Row {
        x: root.width - root.operateWidth
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        TS_IconButton {
            objectName: "sdRowRestart"
            visible: root.failed
            icon_src: "qrc:/compoments/transfer/Image/ts_start@2x.png"
            onClicked: root.restartClicked()
        }
        TS_IconButton {
            objectName: "sdRowDelete"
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
