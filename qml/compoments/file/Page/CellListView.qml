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
    }

    function scrollTop() { positionViewAtBeginning() }
    function scrollBottom() { positionViewAtEnd() }
}
