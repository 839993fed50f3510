import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"

// The header button that shows the chosen disk and opens the disk switcher.
Rectangle {
    id: root
    height: 50
    width: row.width + 3 * Theme.smallMargin
    color: mouse.containsMouse ? Theme.backgroundColor : Theme.transparent

    property alias icon: icon.source
    property alias text: label.text

    signal clicked()

    function update(index, name, url) {
        icon.source = url
        label.text = name
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: Theme.smallMargin
        Image {
            id: icon
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
        }
        SKCutText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 200)
            horizontalAlignment: Text.AlignRight
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            font.bold: true
            color: Theme.textColor
        }
        Image {
            width: 10
            height: 10
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/compoments/file/images/expand@2x.png"
            rotation: root.enabled ? 180 : 90
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
