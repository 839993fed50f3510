import QtQuick 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15
import Zandoril.Theme 1.0
import "../../base"

// The rows of a list as a grid of cards.
GridView {
    id: root
    clip: true
    focus: true
    cellWidth: 125
    cellHeight: 120
    // One row of cards made ahead each way: enough for a wheel step.
    cacheBuffer: cellHeight
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: SKScrollBar {}

    // The list's rows (HeldRows): set instead of model where a select-all
    // cover may hold them.
    property alias rows: hold.rows
    property alias held: hold.held
    HeldRows {
        id: hold
        view: root
        heldDelegate: CellGridItem {
            selected: model.selected
            fileIcon: model.fileIcon
            fileType: model.fileType
            fileName: model.fileName
            fileSize: model.fileSize
            modifyTime: model.modifyTime
            sizeHeading: model.sizeHeading
            isLove: model.isLove
            isShare: model.isShare
            isLabel: model.isLabel
        }
    }

    // The drop shadow of a card, drawn once for all cards (CellGridItem); a
    // shadow effect per card redraws a blur for every card in every frame.
    readonly property var cardShadow: GraphicsInfo.api !== GraphicsInfo.Software ? shadowTexture : null
    readonly property int cardShadowMargin: 12

    function scrollTop() { positionViewAtBeginning() }
    function scrollBottom() { positionViewAtEnd() }

    Item {
        id: shadowShape
        width: 111 + 2 * root.cardShadowMargin
        height: 80 + 2 * root.cardShadowMargin
        // Drawn only into the texture (hideSource), never in the view.
        visible: root.cardShadow !== null
        Rectangle {
            x: root.cardShadowMargin
            y: root.cardShadowMargin
            width: 111
            height: 80
            radius: 5
            color: Theme.colorWhite
            border.width: 1
            border.color: Qt.rgba(221 / 255, 221 / 255, 221 / 255, 0.1)
            layer.enabled: root.cardShadow !== null
            layer.effect: CardShadow {}
        }
    }
    ShaderEffectSource {
        id: shadowTexture
        sourceItem: root.cardShadow !== null ? shadowShape : null
        hideSource: true
        visible: false
    }
}
