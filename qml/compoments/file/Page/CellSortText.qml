import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"

// A column title of the head bar with its sort arrow.
Item {
    id: root
    implicitWidth: title.implicitWidth + (showIcon ? 15 : 0)

    property alias text: title.text
    property bool isSort: false // true ascending
    property bool showIcon: false

    signal clicked()

    SKCutText {
        id: title
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
        width: Math.min(implicitWidth, root.width - (root.showIcon ? 15 : 0))
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixelMSmall
        color: Theme.textColor3
    }
    Image {
        anchors.left: title.right
        anchors.leftMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        visible: root.showIcon
        source: "qrc:/compoments/file/images/sort_arrow@2x.png"
        rotation: root.isSort ? 180 : 0
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
