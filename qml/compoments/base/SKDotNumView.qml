import QtQuick 2.15
import Zandoril.Theme 1.0

// A red count badge, hidden at 0.
Rectangle {
    id: root
    height: 14
    radius: 7
    color: Theme.errorText
    visible: num > 0
    width: label.implicitWidth + 5 < 14 ? 14 : label.implicitWidth + 10

    property int num: 0
    readonly property string labelText: num >= 100 ? "+99" : String(num)

    Text {
        id: label
        anchors.centerIn: parent
        text: root.labelText
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 9
    }
}
