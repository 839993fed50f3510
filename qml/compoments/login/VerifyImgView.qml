import QtQuick 2.15
import Zandoril.PaintItem 1.0

// The captcha picture at 400 x 200: up to three numbered clicks. A click whose
// dot would overlap an earlier one takes dots back instead of placing one.
Item {
    id: root
    width: 400
    height: 200

    property alias baseImg: picture.baseImg
    // One point per dot shown, in click order.
    property var points: []
    readonly property int dotSize: 35

    function clear() {
        points = []
    }

    // Whether a corner of the dot square at p lies inside (edges included) the
    // dot square at q.
    function overlaps(p, q) {
        var h = dotSize / 2
        var corners = [[p.x - h, p.y - h], [p.x + h, p.y - h], [p.x - h, p.y + h], [p.x + h, p.y + h]]
        for (var i = 0; i < corners.length; ++i) {
            if (Math.abs(corners[i][0] - q.x) <= h && Math.abs(corners[i][1] - q.y) <= h)
                return true
        }
        return false
    }

    function click(x, y) {
        var p = { "x": Math.floor(x), "y": Math.floor(y) }
        var list = points.slice()
        if (list.length >= 3)
            return
        if (list.length === 1 && overlaps(p, list[0])) {
            list = []
        } else if (list.length === 2 && overlaps(p, list[1])) {
            list = [list[0]]
        } else if (list.length === 2 && overlaps(p, list[0])) {
            list = []
        } else {
            list.push(p)
        }
        points = list
    }

    // The answer: compact JSON, keys in this order, whole numbers.
    function answer() {
        return JSON.stringify({ "pPoint": points, "pw": root.width, "ph": root.height })
    }

    SKBase64Img {
        id: picture
        anchors.fill: parent
    }

    MouseArea {
        objectName: "captchaArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.click(mouse.x, mouse.y)
    }

    Repeater {
        model: root.points.length
        DotView {
            number: index + 1
            x: root.points[index].x - width / 2
            y: root.points[index].y - height / 2
        }
    }
}
