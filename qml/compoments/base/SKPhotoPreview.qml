import QtQuick 2.15
import Zandoril.PaintItem 1.0

// The picture viewing surface: drag, pinch and wheel zoom over one SKPhoto.
Rectangle {
    id: root
    clip: true
    color: Qt.rgba(0, 0, 0, 0.85)

    property bool centred: true
    readonly property alias photo: photo

    signal clicked()

    function setSource(url) {
        photo.rotation = 0
        centred = true
        photo.source = url
    }
    function setDefault() {
        photo.source = ""
    }
    function stop() {
        photo.playing = false
    }
    function setScale(s) {
        photo.scale = photo.scale * s
    }
    function setRotation(s) {
        photo.rotation = photo.rotation - s
    }
    function resetsize() {
        if (photo.paintedWidth <= 0 || photo.paintedHeight <= 0)
            return
        centred = true
        photo.x = (root.width - photo.width) / 2
        photo.y = (root.height - photo.height) / 2
        photo.scale = Math.min(root.width / photo.paintedWidth, root.height / photo.paintedHeight)
    }

    onWidthChanged: resetsize()
    onHeightChanged: resetsize()

    SKPhoto {
        id: photo
        onPaintedWidthChanged: root.resetsize()
        onPaintedHeightChanged: root.resetsize()
    }

    PinchArea {
        anchors.fill: parent
        pinch.target: photo
        pinch.minimumScale: -10
        pinch.maximumScale: 10
        pinch.dragAxis: Pinch.XAndYAxis
        onPinchStarted: root.centred = false

        MouseArea {
            anchors.fill: parent
            drag.target: photo
            onPressed: root.centred = false
            onClicked: root.clicked()
            onWheel: {
                if (typeof ppw_load !== "undefined" && ppw_load.visible)
                    return
                var steps = wheel.angleDelta.y / 120
                photo.scale = photo.scale + photo.scale / 10 * steps
            }
        }
    }
}
