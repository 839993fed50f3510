import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// One row with a separator and a check box; a click asks the owner to change
// the state (checkClick with the opposite of the current one).
Item {
    id: root
    height: 48
    property string title: ""
    property string value: ""
    property bool active: false

    signal checkClick(bool checked)

    Column {
        anchors.left: parent.left
        anchors.right: box.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        BaseText {
            width: parent.width
            text: root.title
            color: Theme.textColor
        }
        BaseText {
            width: parent.width
            text: root.value
            color: Theme.textColor3
            font.pixelSize: Theme.fontPixelSmall
        }
    }
    SKImgCheckBox {
        id: box
        objectName: "switchBox"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        checked: root.active
        onClicked: root.checkClick(!root.active)
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.lineColor
    }
}
