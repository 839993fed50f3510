import QtQuick 2.15
import Zandoril.Theme 1.0

// A ring that fills clockwise from the top, with the percentage inside.
Canvas {
    id: root
    width: 2 * radius + arcWidth
    height: width

    property color arcColor: Theme.normalblue
    property color arcBackgroundColor: Theme.colorCircular
    property real arcWidth: 2
    property real progress: 0
    property real radius: 100
    property bool anticlockwise: false
    readonly property string percentText: Math.floor(progress * 100) + "%"

    function onStart() {
        progress = 0
    }
    function onStop() {
        progress = 1
    }

    onProgressChanged: {
        if (progress > 1)
            progress = 1
        requestPaint()
    }
    onArcColorChanged: requestPaint()
    onArcBackgroundColorChanged: requestPaint()

    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        var c = width / 2
        ctx.lineWidth = arcWidth
        ctx.strokeStyle = arcBackgroundColor
        ctx.beginPath()
        ctx.arc(c, c, radius, 0, Math.PI * 2, false)
        ctx.stroke()
        ctx.strokeStyle = arcColor
        ctx.beginPath()
        var start = -Math.PI / 2
        ctx.arc(c, c, radius, start, start + progress * Math.PI * 2, anticlockwise)
        ctx.stroke()
    }

    Text {
        anchors.centerIn: parent
        text: root.percentText
        font.pointSize: 10
        color: "#666666"
    }
}
