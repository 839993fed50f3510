import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// One user of the member picker: a click on the row or its box ticks it.
Item {
    id: root
    height: 48

    property bool selected: false
    property string headUrl: ""
    property string userName: ""
    property string joinTime: ""
    signal clicked()

    SKImgCheckBox {
        id: box
        anchors.verticalCenter: parent.verticalCenter
        checked: root.selected
        onClicked: root.clicked()
    }
    HeadImage {
        id: head
        anchors.left: box.right
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        url: root.headUrl
    }
    BaseText {
        anchors.left: head.right
        anchors.leftMargin: 10
        anchors.right: time.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.userName
    }
    BaseText {
        id: time
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        text: root.joinTime
        color: Theme.textColor3
    }
    MouseArea {
        anchors.fill: parent
        anchors.leftMargin: 30
        onClicked: root.clicked()
    }
}
