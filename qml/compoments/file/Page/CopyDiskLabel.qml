import QtQuick 2.15
import QtQuick.Layouts 1.15
import Zandoril.Theme 1.0
import "../../base"

// One storage of the peripheral chooser.
Rectangle {
    id: root
    height: 50
    color: isState === 2 ? Theme.cellSelectColor : (isState === 1 ? Theme.backgroundColor_hover : Theme.transparent)

    property string diskName: ""
    property string diskIcon: ""
    property string diskSize: ""
    property bool selected: false
    property int isState: selected ? 2 : (mouse.containsMouse ? 1 : 0)
    property int itemIndex: -1

    signal cellClicked(int index)

    RowLayout {
        anchors.fill: parent
        spacing: 8
        SKImgCheckBox {
            Layout.preferredWidth: 40
            Layout.fillHeight: true
            enabled: false
            checked: root.selected
        }
        Image {
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            source: root.diskIcon
        }
        SKCutText {
            Layout.fillWidth: true
            Layout.leftMargin: 2
            text: root.diskName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.textColor
        }
        SKCutText {
            Layout.preferredWidth: 170
            text: root.diskSize
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 10
            color: Theme.textColor3
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            root.forceActiveFocus()
            root.cellClicked(root.itemIndex)
        }
    }
}
