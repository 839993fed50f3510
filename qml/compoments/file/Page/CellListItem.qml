import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"

// One row of the list view.
CellItemBase {
    id: root
    height: Theme.cellHeight

    Rectangle {
        anchors.fill: parent
        color: root.isState === 2 ? Theme.cellSelectColor : (root.isState === 1 ? Theme.backgroundColor_hover : Theme.transparent)
    }

    Image {
        id: check
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        source: root.selected ? "qrc:/compoments/file/images/check_on@2x.png" : "qrc:/compoments/file/images/check_off@2x.png"
        MouseArea {
            anchors.fill: parent
            onClicked: root.checkClicked(root.itemIndex)
        }
    }

    Image {
        id: icon
        anchors.left: check.right
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        asynchronous: true
        fillMode: root.isThumb ? Image.PreserveAspectCrop : Image.PreserveAspectFit
        clip: true
        sourceSize.width: 60
        sourceSize.height: 60
        source: root.fileIcon
        Image {
            anchors.centerIn: parent
            width: 15
            height: 15
            visible: root.isThumb && root.fileType === 7
            source: "qrc:/compoments/file/images/play@2x.png"
        }
    }

    SKCutText {
        id: name
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: tags.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: root.editType === 0
        text: root.fileName
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixel
        color: Theme.textColor
    }

    CellTags {
        id: tags
        anchors.right: time.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        isLove: root.isLove
        isShare: root.isShare
        isLabel: root.isLabel
    }

    SKCutText {
        id: time
        anchors.right: size.left
        anchors.verticalCenter: parent.verticalCenter
        width: 170
        text: root.modifyTime
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixelMSmall
        color: Theme.textColor3
    }

    SKCutText {
        id: size
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 110
        text: root.fileSize
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixelMSmall
        color: Theme.textColor3
    }
}
