import QtQuick 2.15
import QtGraphicalEffects 1.15

// A bar filled from the left with a horizontal gradient.
Rectangle {
    id: root
    width: 200
    height: 4
    color: "#E2E9F4"
    clip: true

    property real pval: 0.3
    property color start_color: "#FFC4F9"
    property color end_color: "#9498FF"

    Rectangle {
        width: Math.max(0, Math.min(1, root.pval)) * root.width
        height: root.height
        radius: root.radius
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: root.start_color }
            GradientStop { position: 1.0; color: root.end_color }
        }
    }
}
