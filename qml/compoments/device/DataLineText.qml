import QtQuick 2.15
import Zandoril.Theme 1.0

// One row with a separator under it.
CellLineText {
    id: root
    height: 40
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.lineColor
    }
}
