import QtQuick 2.15
import Zandoril.Theme 1.0

// Back arrow followed by a title; only clickable when the arrow shows.
Item {
    id: root
    height: 20
    width: label.x + metrics.tightBoundingRect.width + 5
    enabled: showBack

    property bool showBack: false
    property string text: ""
    property alias font: label.font

    signal backAction()

    TextMetrics {
        id: metrics
        font: label.font
        text: root.text
    }
    Image {
        id: arrow
        visible: root.showBack
        width: 14
        height: 14
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/compoments/base/Image/go_back@2x.png"
    }
    Text {
        id: label
        x: root.showBack ? arrow.width + 5 : 0
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixel
        color: mouse.containsMouse ? "#687C93" : Theme.textColor
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.backAction()
    }
}
