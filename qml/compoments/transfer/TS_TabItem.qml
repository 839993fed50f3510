import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// An entry of the transfer page's tab column: icon, name and a count badge.
// The column is narrow: the margins leave the name whole beside "999+".
Rectangle {
    id: root
    height: 40
    color: selected ? Theme.cellSelectColor : (mouse.containsMouse ? Theme.backgroundColor_hover : Theme.transparent)

    property string text: ""
    property string icon_name: ""
    property int badge: 0
    property bool selected: false

    signal clicked()

    Image {
        id: icon
        x: 16
        width: 20
        height: 20
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/compoments/transfer/Image/tab_" + root.icon_name + (root.selected ? "_on" : "_off") + "@2x.png"
    }
    SKCutText {
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: badgeView.visible ? badgeView.left : parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: root.selected ? Theme.themeColor : Theme.textColor2
    }
    Rectangle {
        id: badgeView
        objectName: "ts_badge"
        visible: root.badge > 0
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        height: 16
        width: Math.max(16, badgeText.implicitWidth + 8)
        radius: 8
        color: Theme.errorText
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: root.badge > 999 ? "999+" : root.badge
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 10
            color: Theme.colorWhite
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
