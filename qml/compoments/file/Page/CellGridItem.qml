import QtQuick 2.15
import QtGraphicalEffects 1.15
import Zandoril.Theme 1.0

// One cell of the grid view: a card with the icon or thumbnail, the name below.
CellItemBase {
    id: root
    width: 125
    height: 110

    Rectangle {
        id: card
        anchors.top: parent.top
        anchors.topMargin: 5
        anchors.left: parent.left
        anchors.leftMargin: 7
        anchors.right: parent.right
        anchors.rightMargin: 7
        height: 80
        radius: 5
        color: root.isState === 2 ? Theme.cellSelectColor : (root.isState === 1 ? Theme.backgroundColor_hover : Theme.colorWhite)
        border.width: 1
        border.color: root.isState === 2 ? Theme.themeColor : Qt.rgba(221 / 255, 221 / 255, 221 / 255, 0.1)
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: DropShadow {
            horizontalOffset: 3
            verticalOffset: 3
            radius: 8
            samples: 17
            color: Qt.rgba(0, 0, 0, 0.1)
        }

        Image {
            id: icon
            anchors.centerIn: parent
            width: root.isThumb ? parent.width - 4 : 45
            height: root.isThumb ? parent.height - 4 : 45
            asynchronous: true
            fillMode: root.isThumb ? Image.PreserveAspectCrop : Image.PreserveAspectFit
            clip: true
            sourceSize.width: 240
            sourceSize.height: 160
            source: root.fileIcon
        }
        Image {
            anchors.centerIn: parent
            width: 35
            height: 35
            visible: root.isThumb && root.fileType === 7
            source: "qrc:/compoments/file/images/play@2x.png"
        }
        Image {
            anchors.left: parent.left
            anchors.top: parent.top
            width: 30
            height: 30
            visible: root.selected || root.hovered
            source: root.selected ? "qrc:/compoments/file/images/check_on@2x.png" : "qrc:/compoments/file/images/check_off@2x.png"
            MouseArea {
                anchors.fill: parent
                onClicked: root.checkClicked(root.itemIndex)
            }
        }
        CellTags {
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            isLove: root.isLove
            isShare: root.isShare
            isLabel: root.isLabel
        }
    }

    Text {
        anchors.top: card.bottom
        anchors.topMargin: 3
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.right: parent.right
        anchors.rightMargin: 4
        height: 20
        text: root.fileName
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: Theme.fontFamily
        font.pixelSize: 11
        color: Theme.textColor
    }
}
