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
    // Why the last code was refused; empty while none was.
    property string message: ""
    readonly property alias codeField: codeField
    signal checked(string url, string code)

    function showFor(value) {
        link = value
        message = ""
        codeField.text = ""
        open()
        codeField.forceActiveFocus()
    }
    // The answer to a code given for the link shareId; answers for another
    // link are not this prompt's.
    function answered(shareId, ok, text) {
        if (!opened || link.shareId !== shareId)
            return
        if (ok) {
            close()
            return
        }
        message = text
        codeField.selectAll()
        codeField.forceActiveFocus()
    }

    // Stays open until the code is accepted: a wrong one is typed again here.
    accept: function() {
        message = ""
        root.checked(root.link.url, codeField.text)
        return false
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
            SKCutText {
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
        Text {
            objectName: "codeMessage"
            width: parent.width
            visible: root.message !== ""
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.errorText
        }
    }
}
