import QtQuick 2.15
import QtQuick.Shapes 1.15
import Zandoril.Theme 1.0

// A turning ring with a dot at its head, running while visible.
Item {
    id: root
    width: 40
    height: 40

    property real lineWith: width / 8
    property color startColor: Theme.colorWhite
    property color endColor: Theme.normalblue
    property bool running: visible

    Item {
        id: ring
        anchors.fill: parent

        Shape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: root.lineWith
                strokeColor: "transparent"
                fillGradient: ConicalGradient {
                    centerX: root.width / 2
                    centerY: root.height / 2
                    angle: 90
                    GradientStop { position: 0.0; color: root.endColor }
                    GradientStop { position: 1.0; color: root.startColor }
                }
                PathAngleArc {
                    centerX: root.width / 2
                    centerY: root.height / 2
                    radiusX: root.width / 2
                    radiusY: root.height / 2
                    startAngle: 0
                    sweepAngle: 360
                }
                PathAngleArc {
                    centerX: root.width / 2
                    centerY: root.height / 2
                    radiusX: root.width / 2 - root.lineWith
                    radiusY: root.height / 2 - root.lineWith
                    startAngle: 0
                    sweepAngle: -360
                    moveToStart: true
                }
            }
        }
        Rectangle {
            width: root.lineWith
            height: root.lineWith
            radius: width / 2
            color: root.endColor
            x: (root.width - width) / 2
            y: 0
        }

        RotationAnimation on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: root.running && root.visible
        }
    }
}
