import QtQuick 2.15
import QtGraphicalEffects 1.15
import Zandoril.Theme 1.0

// Tool bar that floats over a list while rows are selected: one row of icon
// buttons on a dark rounded bar that takes every click and hover.
Item {
    id: root
    height: Theme.floatingBarHeight
    width: 30 + buttons.width

    property real btnW: 50
    // The page whose operations the buttons call (file pages bind it).
    property var oper: null

    function call(name) {
        if (oper && typeof oper[name] === "function")
            oper[name]()
    }
    default property alias content: buttons.data

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }

    Rectangle {
        id: bar
        anchors.fill: parent
        radius: 12
        color: "#333333"
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: DropShadow {
            horizontalOffset: 4
            verticalOffset: 0
            radius: 3
            samples: 1
            color: Qt.rgba(0, 0, 0, 0.15)
        }
    }

    Row {
        id: buttons
        anchors.left: parent.left
        anchors.leftMargin: 15
        anchors.verticalCenter: parent.verticalCenter
    }
}
