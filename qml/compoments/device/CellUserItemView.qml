import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// One user row: picture with its badge, name and used storage.
Rectangle {
    id: root
    objectName: "userCell"
    height: 56
    color: selected ? Theme.backgroundColor : Theme.colorWhite
    property string headUrl: ""
    property string name: ""
    property string used: ""
    property bool owner: false
    property bool released: false
    property bool selected: false

    signal clicked()

    HeadImage {
        id: head
        x: 24
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        url: root.headUrl
        Image {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 14
            height: 14
            visible: root.released || root.owner
            source: root.released ? "qrc:/compoments/device/images/released_badge@2x.png"
                                  : "qrc:/compoments/device/images/owner_badge@2x.png"
        }
    }
    Column {
        anchors.left: head.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        BaseText {
            width: parent.width
            text: root.name
        }
        BaseText {
            width: parent.width
            visible: root.used !== ""
            text: root.used
            color: Theme.textColor3
            font.pixelSize: Theme.fontPixelSmall
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
