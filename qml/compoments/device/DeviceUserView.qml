import QtQuick 2.15
import Zandoril.PaintItem 1.0
import Zandoril.Theme 1.0
import "../base"

// The user row of the basic information card.
Item {
    id: root
    height: 52
    property string headUrl: ""
    property string userName: ""
    property string userSize: ""

    HeadImage {
        id: head
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        url: root.headUrl
    }
    Column {
        anchors.left: head.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        BaseText {
            width: parent.width
            text: root.userName
        }
        BaseText {
            width: parent.width
            // The separator belongs to the language: a full-width colon in Chinese.
            text: qsTr("%1: %2").arg(qsTr("user_size")).arg(root.userSize)
            color: Theme.textColor3
            font.pixelSize: Theme.fontPixelSmall
        }
    }
}
