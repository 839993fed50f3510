import QtQuick 2.15

// A rounded rectangle whose corners can be made square one by one.
Rectangle {
    id: root
    width: 200
    height: 100

    property bool leftTop: true
    property bool leftBottom: true
    property bool rightTop: true
    property bool rightBottom: true

    Rectangle {
        visible: !root.leftTop
        x: 0; y: 0
        width: root.radius; height: root.radius
        color: root.color
    }
    Rectangle {
        visible: !root.rightTop
        x: root.width - width; y: 0
        width: root.radius; height: root.radius
        color: root.color
    }
    Rectangle {
        visible: !root.leftBottom
        x: 0; y: root.height - height
        width: root.radius; height: root.radius
        color: root.color
    }
    Rectangle {
        visible: !root.rightBottom
        x: root.width - width; y: root.height - height
        width: root.radius; height: root.radius
        color: root.color
    }
}
