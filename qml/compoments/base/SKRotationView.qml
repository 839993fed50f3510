import QtQuick 2.15

// An image that turns once every 900 ms while it is visible.
Image {
    id: root
    RotationAnimation on rotation {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: root.visible
    }
}
