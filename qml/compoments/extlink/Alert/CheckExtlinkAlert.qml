import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../../base"

// Asks for the extraction code of a protected link.
ExtDialog {
    id: root
    objectName: "checkExtlinkAlert"
    title: qsTr("Check Extlink")
    okEnabled: codeField.text !== ""

    property var link: ({})
    readonly property alias codeField: codeField
    signal checked(string url, string code)

    function showFor(value) {
        link = value
        codeField.text = ""
        open()
        codeField.forceActiveFocus()
    }

    accept: function() {
        root.checked(root.link.url, codeField.text)
        return true
    }

    Column {
        x: Theme.margin
        width: root.width - 2 * Theme.margin
        spacing: 14
        Row {
            spacing: Theme.spacing
            Image {
                width: 28
                height: 28
                source: "qrc:/compoments/extlink/Image/extlink_link@2x.png"
            }
            Text {
                width: root.width - 2 * Theme.margin - 40
                anchors.verticalCenter: parent.verticalCenter
                text: root.link.title !== undefined ? root.link.title : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.textColor
            }
        }
        BaseField {
            id: codeField
            objectName: "codeField"
            width: parent.width
            height: 30
            maximumLength: 4
            placeholderText: qsTr("Input Extlink Password")
            disableRightMenu: true
            onAccepted: root.confirm()
        }
    }
}
