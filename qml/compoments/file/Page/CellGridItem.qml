import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"

// One cell of the grid view: a card with the icon or thumbnail, the name below.
CellItemBase {
    id: root
    width: 125
    height: 110

    // The shadow texture all cards of a CellGridView share; without one (another
    // view) or while selected (a see-through card) the card makes its own.
    readonly property var sharedShadow: GridView.view && GridView.view.cardShadow ? GridView.view.cardShadow : null
    readonly property int sharedShadowMargin: sharedShadow ? GridView.view.cardShadowMargin : 0
    readonly property bool ownShadow: GraphicsInfo.api !== GraphicsInfo.Software && (root.selected || !root.sharedShadow)

    ShaderEffect {
        x: card.x - root.sharedShadowMargin
        y: card.y - root.sharedShadowMargin
        width: card.width + 2 * root.sharedShadowMargin
        height: card.height + 2 * root.sharedShadowMargin
        visible: root.sharedShadow !== null && !root.ownShadow
        property var source: root.sharedShadow
    }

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
        layer.enabled: root.ownShadow
        layer.effect: CardShadow {}

        Image {
            id: icon
            anchors.centerIn: parent
            width: root.isThumb ? parent.width - 4 : 45
            height: root.isThumb ? parent.height - 4 : 45
            asynchronous: true
            fillMode: root.isThumb ? Image.PreserveAspectCrop : Image.PreserveAspectFit
            // Only a cropped picture can reach past its bounds.
            clip: root.isThumb
            sourceSize.width: 240
            sourceSize.height: 160
            source: root.fileIcon
        }
        Image {
            anchors.centerIn: parent
            width: 35
            height: 35
            visible: root.isThumb && root.fileType === 7
            source: visible ? "qrc:/compoments/file/images/play@2x.png" : ""
        }
        Image {
            anchors.left: parent.left
            anchors.top: parent.top
            width: 30
            height: 30
            visible: root.selected || root.hovered
            source: !visible ? "" : (root.selected ? "qrc:/compoments/file/images/check_on@2x.png" : "qrc:/compoments/file/images/check_off@2x.png")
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

    SKCutText {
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
