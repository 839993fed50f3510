import QtQuick 2.15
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

    // The bar's hard shadow, 4 px to the right: a plain shape, not an effect
    // layer, whose first frame (a shader built and a texture drawn) held the
    // window up when the bar came with a select all's cover.
    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: -4
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.15)
    }

    Rectangle {
        id: bar
        anchors.fill: parent
        radius: 12
        color: "#333333"
    }

    Row {
        id: buttons
        anchors.left: parent.left
        anchors.leftMargin: 15
        anchors.verticalCenter: parent.verticalCenter
    }
}
