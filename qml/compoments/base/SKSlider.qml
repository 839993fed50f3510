import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0

Slider {
    id: root
    value: 0.5

    property real bk_height: 4
    property real hl_width: 12
    property real hl_height: 12

    background: Rectangle {
        x: root.leftPadding
        y: root.topPadding + root.availableHeight / 2 - height / 2
        width: root.availableWidth
        height: root.bk_height
        radius: 2
        color: Theme.colorBlack2
        Rectangle {
            width: root.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: "white"
        }
    }
    handle: Rectangle {
        x: root.leftPadding + root.visualPosition * (root.availableWidth - width)
        y: root.topPadding + root.availableHeight / 2 - height / 2
        width: root.hl_width
        height: root.hl_height
        radius: width / 2
        color: root.pressed ? "#f0f0f0" : "#f6f6f6"
        border.color: "#bdbebf"
    }
}
