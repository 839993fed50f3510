import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0

// Asks for the address of a received link.
ExtDialog {
    id: root
    objectName: "addExtlinkAlert"
    title: qsTr("Add Extlink")
    okEnabled: urlArea.text !== ""

    property alias text: urlArea.text
    signal added(string url)

    function showWith(url) {
        urlArea.text = url === undefined ? "" : url
        open()
    }

    accept: function() {
        root.added(urlArea.text.trim())
        return true
    }

    ScrollView {
        x: Theme.margin
        width: root.width - 2 * Theme.margin
        height: 110
        TextArea {
            id: urlArea
            objectName: "urlArea"
            placeholderText: qsTr("Input Extlink Url")
            wrapMode: TextEdit.WrapAnywhere
            selectByMouse: true
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.textColor
            background: Rectangle {
                border.width: 1
                border.color: urlArea.activeFocus ? Theme.themeColor : Theme.borderColor
                radius: 5
            }
        }
    }
}
