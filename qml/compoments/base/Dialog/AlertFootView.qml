import QtQuick 2.15
import Zandoril.Theme 1.0

// Foot of an overlay: only its top line; hosts put their buttons on it.
Item {
    height: 45
    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: Theme.lineColor
    }
}
