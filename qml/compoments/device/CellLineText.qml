import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// One row: a title on the left, its value right-aligned.
Item {
    id: root
    height: 32
    property string title: ""
    property string value: ""

    BaseText {
        id: t
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        color: Theme.textColor3
    }
    BaseText {
        anchors.right: parent.right
        anchors.left: t.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        text: root.value
        color: Theme.textColor
    }
}
