import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../base"

// The rows of a list as a grid of cards.
GridView {
    id: root
    clip: true
    focus: true
    cellWidth: 125
    cellHeight: 120
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: SKScrollBar {}

    function scrollTop() { positionViewAtBeginning() }
    function scrollBottom() { positionViewAtEnd() }
}
