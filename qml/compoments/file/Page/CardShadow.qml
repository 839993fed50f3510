import QtGraphicalEffects 1.15

// The drop shadow under a grid card.
DropShadow {
    horizontalOffset: 3
    verticalOffset: 3
    radius: 8
    samples: 17
    color: Qt.rgba(0, 0, 0, 0.1)
}
