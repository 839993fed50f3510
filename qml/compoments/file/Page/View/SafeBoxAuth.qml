import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../../../base"

// The safe box's password, asked before it opens.
Rectangle {
    id: root
    color: Theme.backgroundColor
    signal confirmed(string text)

    function confirm() {
        var text = field.text
        field.text = ""
        root.confirmed(text)
    }
    onVisibleChanged: if (visible) field.forceActiveFocus()

    Column {
        anchors.centerIn: parent
        width: root.width / 2
        spacing: 20
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.bold: true
            font.pixelSize: 15
            text: qsTr("Enter the Safe Box password")
            color: Theme.textColor
        }
        BaseField {
            id: field
            objectName: "safePassword"
            width: parent.width
            height: 30
            echoMode: TextInput.Password
            maximumLength: 6
            validator: IntValidator { bottom: 0; top: 999999 }
            placeholderText: qsTr("Enter the 6-digit password of the safe")
            Keys.onReturnPressed: if (field.text.trim().length >= 6) root.confirm()
        }
        SKButton {
            objectName: "confirmButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 100
            height: 30
            enabled: field.text.length === 6
            text: qsTr("Confirm")
            onClicked: root.confirm()
        }
    }
}
