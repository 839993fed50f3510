import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// A guide picture with its caption under it.
Column {
    id: root
    width: 150
    spacing: 8

    property alias source: picture.source
    property alias text: caption.text

    Image {
        id: picture
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.width
        height: root.width * 1.2
        fillMode: Image.PreserveAspectFit
    }
    BaseText {
        id: caption
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        elide: Text.ElideNone
        color: Theme.textColor2
        font.pixelSize: Theme.fontPixelSmall
    }
}
