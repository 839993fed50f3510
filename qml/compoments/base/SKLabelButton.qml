import QtQuick 2.15
import Zandoril.Theme 1.0

Item {
    id: root
    width: label.implicitWidth
    height: label.implicitHeight

    property string label_txt: qsTr("label")
    property color label_color: Theme.textColor

    signal clicked()

    Text {
        id: label
        text: root.label_txt
        textFormat: Text.PlainText
        color: root.label_color
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixel
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
