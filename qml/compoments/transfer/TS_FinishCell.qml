import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "js/transfer.js" as TS
import "../base"

// One finished transfer: name, size, when it finished and in which direction,
// and buttons that open its folder or take it off the list.
Rectangle {
    id: root
    height: 50
    color: selected || hover.containsMouse ? Theme.cellSelectColor : Theme.colorWhite

    property int fileType: 0
    property string fileName: ""
    property string fileSize: ""
    property bool isUp: false
    property string dTime: ""
    property string savePath: ""
    property bool selected: false
    property real sizeWidth: 140
    property real statusWidth: 260
    property real operateWidth: 90

    signal rowClicked()
    signal rowDoubleClicked()
    signal checkClicked()
    signal openClicked()
    signal deleteClicked()

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.rowClicked()
        onDoubleClicked: root.rowDoubleClicked()
    }
    // Shown where the pointer rests on the row, not above the row's middle;
    // the separators belong to the language (a full-width colon in Chinese).
    ToolTip {
        id: tip
        objectName: "ts_finish_tip"
        visible: hover.containsMouse
        delay: 800
        font.family: Theme.fontFamily
        font.pixelSize: 12
        text: [qsTr("%1: %2").arg(qsTr("fileName")).arg(root.fileName),
               qsTr("%1: %2").arg(qsTr("fileSize")).arg(root.fileSize),
               qsTr("%1: %2").arg(root.isUp ? qsTr("UploadTime") : qsTr("DownloadTime")).arg(root.dTime),
               qsTr("%1: %2").arg(root.isUp ? qsTr("UploadPath") : qsTr("DownloadPath")).arg(root.savePath)].join("\n")
        onAboutToShow: {
            x = hover.mouseX + Theme.tipPointerGap
            y = hover.mouseY + Theme.tipPointerGap
        }
        // A name from the device is shown as it is, never read as markup.
        contentItem: Text {
            text: tip.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: tip.font
            color: Theme.textColor
        }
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
            width: 12
            height: 12
            anchors.verticalCenter: parent.verticalCenter
            source: root.isUp ? "qrc:/compoments/transfer/Image/ts_arrow_up@2x.png"
                              : "qrc:/compoments/transfer/Image/ts_arrow_down@2x.png"
        }
        SKCutText {
            objectName: "ts_finish_status"
            width: parent.width - 18
            anchors.verticalCenter: parent.verticalCenter
            text: root.dTime + "  " + (root.isUp ? qsTr("Uploaded") : qsTr("Downloaded"))
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.noticeText
        }
    }
    Row {
        x: root.width - root.operateWidth
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        TS_IconButton {
            objectName: "ts_row_open"
            icon_src: "qrc:/compoments/transfer/Image/ts_open@2x.png"
            onClicked: root.openClicked()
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
