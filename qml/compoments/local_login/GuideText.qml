import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// A dot followed by a section title.
Row {
    id: root
    spacing: 8

    property alias text: title.text

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 6
        height: 6
        radius: 3
        color: Theme.themeColor
    }
    BaseText {
        id: title
        font.bold: true
        color: Theme.textColor
    }
}
