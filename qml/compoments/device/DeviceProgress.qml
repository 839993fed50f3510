import QtQuick 2.15
import Zandoril.Theme 1.0

// The storage bar: the used share, then the free share right after it.
Rectangle {
    id: root
    height: 8
    radius: height / 2
    color: Theme.lineColor
    clip: true
    property real pval: 0
    property real pval2: 0

    Rectangle {
        id: first
        objectName: "progressUsed"
        height: parent.height
        width: parent.width * Math.max(0, Math.min(1, root.pval))
        radius: root.radius
        color: Theme.themeColor
    }
    Rectangle {
        objectName: "progressFree"
        x: first.width
        height: parent.height
        width: parent.width * Math.max(0, Math.min(1, root.pval2))
        color: Theme.textColor3
        opacity: 0.4
    }
}
