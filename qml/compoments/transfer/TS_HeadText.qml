import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// One column title of a transfer list.
SKCutText {
    height: Theme.cellHeadHeight
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight
    textFormat: Text.PlainText
    font.family: Theme.fontFamily
    font.pixelSize: 12
    color: Theme.textColor3
}
