import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"

// Used and total space of the device, with a bar of the used and free shares.
Item {
    id: root
    objectName: "deviceSizeView"
    height: 40

    // The session's deviceSize object: userSize, totalSize, pval, pval2.
    property var size: ({})

    SKCutText {
        id: label
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        text: (root.size.userSize || "--") + " / " + (root.size.totalSize || "--")
        font.family: Theme.fontFamily
        font.pixelSize: 11
        color: Theme.textColor3
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
    Rectangle {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: label.bottom
        anchors.topMargin: 6
        height: 4
        radius: 2
        color: Theme.lineColor
        clip: true
        Rectangle {
            id: used
            objectName: "sizeUsed"
            height: parent.height
            width: parent.width * Math.max(0, Math.min(1, root.size.pval || 0))
            color: Theme.themeColor
        }
        Rectangle {
            objectName: "sizeFree"
            anchors.left: used.right
            height: parent.height
            width: parent.width * Math.max(0, Math.min(1, root.size.pval2 || 0))
            color: Theme.textColor3
            opacity: 0.4
        }
    }
}
