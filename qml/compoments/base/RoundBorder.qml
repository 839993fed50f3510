import QtQuick 2.15
import QtQuick.Shapes 1.15

// A shape with its own radius per corner, filled and outlined solid or dashed.
Shape {
    id: root
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.samples: 8
    antialiasing: true

    property real leftTopRound: 5
    property real leftBottomRound: 5
    property real rightTopRound: 5
    property real rightBottomRound: 5
    property color color: "red"
    property color borderColor: "#BCCAE0"
    property real borderWidth: 1
    property bool solid: true

    ShapePath {
        fillColor: root.color
        strokeColor: root.borderColor
        strokeWidth: root.borderWidth
        strokeStyle: root.solid ? ShapePath.SolidLine : ShapePath.DashLine
        startX: root.leftTopRound
        startY: 0
        PathLine { x: root.width - root.rightTopRound; y: 0 }
        PathArc {
            x: root.width; y: root.rightTopRound
            radiusX: root.rightTopRound; radiusY: root.rightTopRound
        }
        PathLine { x: root.width; y: root.height - root.rightBottomRound }
        PathArc {
            x: root.width - root.rightBottomRound; y: root.height
            radiusX: root.rightBottomRound; radiusY: root.rightBottomRound
        }
        PathLine { x: root.leftBottomRound; y: root.height }
        PathArc {
            x: 0; y: root.height - root.leftBottomRound
            radiusX: root.leftBottomRound; radiusY: root.leftBottomRound
        }
        PathLine { x: 0; y: root.leftTopRound }
        PathArc {
            x: root.leftTopRound; y: 0
            radiusX: root.leftTopRound; radiusY: root.leftTopRound
        }
    }
}
