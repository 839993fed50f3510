import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../base"

// The rows of a list as a list; the model is the list model itself, so the
// view pulls pages as it scrolls.
ListView {
    id: root
    clip: true
    focus: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: SKScrollBar { id: bar }

    // The list's rows (HeldRows): set instead of model where a select-all
    // cover may hold them.
    property alias rows: hold.rows
    property alias held: hold.held
    HeldRows {
        id: hold
        view: root
        heldDelegate: CellListItem {
            width: ListView.view.width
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

    function scrollTop() { positionViewAtBeginning() }
    function scrollBottom() { positionViewAtEnd() }
}
