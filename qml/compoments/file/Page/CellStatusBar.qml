import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0

// The counts under a list: total, loaded and selected.
Rectangle {
    id: root
    height: Theme.statusBarHeight
    color: Theme.statusBarColor

    property var totalNum: 0
    property var loadNum: 0
    property var selectNum: 0
    // The total is what was loaded so far and more may come: it reads "12+".
    // totalNum stays a number, which picks the words' singular or plural.
    property bool moreMayCome: false

    Text {
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Total %1 Item, Loaded %2 Item, Selected %3 Item", "", root.totalNum)
              .arg(CountText.grouped(root.totalNum) + (root.moreMayCome ? "+" : ""))
              .arg(CountText.grouped(root.loadNum)).arg(CountText.grouped(root.selectNum))
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 11
        color: Theme.noticeText
    }
}
