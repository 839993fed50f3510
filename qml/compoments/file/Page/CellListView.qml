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

    function scrollTop() { positionViewAtBeginning() }
    function scrollBottom() { positionViewAtEnd() }
}
