import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "../base"

// The counts under a transfer list.
Rectangle {
    objectName: "ts_statusbar"
    height: Theme.statusBarHeight - 12
    color: Theme.statusBarColor

    property int total: 0
    property int loaded: 0
    property int selected: 0

    SKCutText {
        objectName: "ts_status_counts"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Total %1 Item, Loaded %2 Item, Selected %3 Item", "", total)
              .arg(CountText.grouped(total)).arg(CountText.grouped(loaded)).arg(CountText.grouped(selected))
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: Theme.textColor3
    }
}
