import QtQuick 2.15
import Zandoril.Theme 1.0

SKCutText {
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontPixel
    color: Theme.textColor
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
    renderType: Text.NativeRendering
    textFormat: Text.PlainText
}
