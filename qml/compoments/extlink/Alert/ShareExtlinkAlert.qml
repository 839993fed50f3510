import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import Zandoril.PaintItem 1.0
import "../../base"
import "extlinkcheck.js" as Check

// Passes a link on: its address and code with copy buttons, its QR code, and
// copy-all and the two share pages. The actions leave the dialog open.
ExtDialog {
    id: root
    objectName: "shareExtlinkAlert"
    title: qsTr("Share Extlink: %1").arg(link.title !== undefined ? link.title : "")
    showCancel: false

    property var link: ({})
    property string refusal: ""
    signal shared(string type)

    function showFor(info, img) {
        link = info
        qr.img = img
        refusal = ""
        open()
    }

    accept: function() {
        if (!Check.isCode(codeField.text)) {
            refusal = qsTr("input correct extractedCode")
            if (typeof sg_toast !== "undefined")
                sg_toast.info(refusal)
            return false
        }
        return true
    }

    Column {
        x: Theme.margin
        width: root.width - 2 * Theme.margin
        spacing: 10
        Text {
            text: qsTr("extlink url")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.textColor2
        }
        Row {
            spacing: Theme.spacing
            BaseField {
                objectName: "urlField"
                width: root.width - 2 * Theme.margin - 80
                height: 30
                readOnly: true
                text: root.link.url !== undefined ? root.link.url : ""
                disableRightMenu: true
                // The start of the address is what tells links apart.
                onTextChanged: cursorPosition = 0
            }
            SKButton {
                objectName: "copyUrl"
                width: 70
                auto_mini_width: 70
                height: 30
                isWhite: true
                text: qsTr("Copy")
                onClicked: root.shared("url")
            }
        }
        Text {
            text: qsTr("extlink code")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.textColor2
        }
        Row {
            spacing: Theme.spacing
            BaseField {
                id: codeField
                objectName: "codeField"
                width: root.width - 2 * Theme.margin - 80
                height: 30
                readOnly: true
                text: root.link.code !== undefined ? root.link.code : ""
                placeholderText: qsTr("No ExtractedCode")
                disableRightMenu: true
            }
            SKButton {
                objectName: "copyCode"
                width: 70
                auto_mini_width: 70
                height: 30
                isWhite: true
                text: qsTr("Copy")
                onClicked: root.shared("code")
            }
        }
        Row {
            spacing: Theme.margin
            Column {
                spacing: 4
                PaintItem {
                    id: qr
                    objectName: "qrImage"
                    width: 110
                    height: 110
                }
                Text {
                    width: 110
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("wechat qrcode")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontPixelSmall
                    color: Theme.textColor3
                }
            }
            Column {
                spacing: 8
                Text {
                    text: qsTr("extlink share to")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontPixel
                    color: Theme.textColor2
                }
                SKButton {
                    objectName: "shareAll"
                    width: 160
                    auto_mini_width: 160
                    height: 30
                    isWhite: true
                    text: qsTr("Copy all")
                    onClicked: root.shared("all")
                }
                SKButton {
                    objectName: "shareWeibo"
                    width: 160
                    auto_mini_width: 160
                    height: 30
                    isWhite: true
                    text: qsTr("Weibo")
                    onClicked: root.shared("weibo")
                }
                SKButton {
                    objectName: "shareQq"
                    width: 160
                    auto_mini_width: 160
                    height: 30
                    isWhite: true
                    text: qsTr("QQ")
                    onClicked: root.shared("qq")
                }
            }
        }
    }
}
