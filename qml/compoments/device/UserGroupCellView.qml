import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "../base"

// One group: a mosaic of its first members, its name and its size.
Rectangle {
    id: root
    objectName: "groupCell"
    height: 64
    color: selected ? Theme.backgroundColor : Theme.colorWhite
    property string name: ""
    property int count: 0
    property var heads: []
    property bool selected: false

    signal clicked()
    signal menuAsked()

    Item {
        id: mosaic
        x: 16
        width: 40
        height: 40
        anchors.verticalCenter: parent.verticalCenter
        readonly property int shown: Math.min(root.heads.length, 5)
        readonly property int columns: shown <= 1 ? 1 : 2
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: Theme.lineColor
        }
        Grid {
            anchors.centerIn: parent
            columns: mosaic.columns
            spacing: 1
            Repeater {
                model: mosaic.shown
                HeadImage {
                    width: mosaic.columns === 1 ? 38 : (mosaic.shown > 4 ? 12 : 18)
                    height: width
                    url: root.heads[index]
                }
            }
        }
    }
    Column {
        anchors.left: mosaic.right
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
            text: qsTr("Total %1", "", root.count).arg(CountText.grouped(root.count))
            color: Theme.textColor3
            font.pixelSize: Theme.fontPixelSmall
        }
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: function(mouse) {
            if (mouse.button === Qt.RightButton)
                root.menuAsked()
            else
                root.clicked()
        }
    }
}
