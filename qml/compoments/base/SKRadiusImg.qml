import QtQuick 2.15
import QtGraphicalEffects 1.15

// An image masked by a rounded rectangle.
Rectangle {
    id: root
    color: "transparent"

    property alias source: img.source
    property alias asynchronous: img.asynchronous
    property alias fillMode: img.fillMode

    Image {
        id: img
        anchors.fill: parent
        mipmap: true
        visible: GraphicsInfo.api === GraphicsInfo.Software
    }
    OpacityMask {
        anchors.fill: parent
        source: img
        visible: GraphicsInfo.api !== GraphicsInfo.Software
        maskSource: Rectangle {
            width: root.width
            height: root.height
            radius: root.radius
        }
    }
}
