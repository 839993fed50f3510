import QtQuick 2.15
import Zandoril.Theme 1.0
import ".."

// Yes / Cancel row at the bottom of a dialog.
Item {
    id: root
    height: 46

    property bool enableYes: false
    property bool enableCancel: true
    property string textYes: qsTr("Yes")
    property string textCancel: qsTr("Cancel")
    readonly property alias yesButton: yesBtn

    signal yes()
    signal cancel()

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: Theme.lineColor
    }
    Row {
        spacing: 10
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        SKButton {
            id: yesBtn
            width: 70
            height: 30
            auto_mini_width: 70
            text: root.textYes
            enabled: root.enableYes
            onClicked: root.yes()
        }
        SKButton {
            width: 70
            height: 30
            auto_mini_width: 70
            isWhite: true
            text: root.textCancel
            enabled: root.enableCancel
            onClicked: root.cancel()
        }
    }
}
