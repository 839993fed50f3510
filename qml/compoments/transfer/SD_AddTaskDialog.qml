import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../base"

// Asks for the link of a new download the device is to run.
Popup {
    id: root
    objectName: "sdAddTask"
    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: 440
    height: 260
    padding: 0
    modal: true
    // Takes the keyboard as it opens, so that Escape reaches it.
    focus: true
    closePolicy: Popup.NoAutoClose
    Overlay.modal: Rectangle { color: Theme.maskColor }

    property alias text: linkArea.text
    // Why OK did not take the text ("" while it has not refused it).
    property string refusal: ""
    signal accepted(string link)

    function show() {
        linkArea.text = ""
        refusal = ""
        open()
        linkArea.forceActiveFocus()
    }
    // A link of blanks alone names nothing to download: it is never sent.
    function accept() {
        var link = linkArea.text.trim()
        if (link === "") {
            refusal = qsTr("Please enter a download link")
            linkArea.forceActiveFocus()
            return
        }
        root.close()
        root.accepted(link)
    }

    background: Rectangle {
        color: Theme.colorWhite
        radius: Theme.radius
    }

    contentItem: Item {
        // The keyboard is in the dialog from its opening, and Escape, from
        // wherever it is inside, does what the close button does.
        focus: true
        Keys.onEscapePressed: root.close()
        Item {
            id: head
            width: parent.width
            height: 44
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("New Task")
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
                color: Theme.textColor
            }
            TS_IconButton {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                icon_src: "qrc:/compoments/transfer/Image/ts_close@2x.png"
                onClicked: root.close()
            }
        }
        ScrollView {
            anchors.top: head.bottom
            anchors.bottom: foot.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 20
            anchors.topMargin: 4
            TextArea {
                id: linkArea
                objectName: "sdLinkArea"
                wrapMode: TextEdit.WrapAnywhere
                selectByMouse: true
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontPixel
                color: Theme.textColor
                background: Rectangle {
                    border.width: 1
                    border.color: linkArea.activeFocus ? Theme.themeColor : Theme.borderColor
                    radius: 5
                }
                // The style's placeholder is one elided line, too short for
                // this hint: drawn here, wrapped.
                Text {
                    x: linkArea.leftPadding
                    y: linkArea.topPadding
                    width: linkArea.width - linkArea.leftPadding - linkArea.rightPadding
                    visible: linkArea.length === 0 && linkArea.preeditText === ""
                    text: qsTr("Input or pause download link tip")
                    wrapMode: Text.Wrap
                    font: linkArea.font
                    color: linkArea.placeholderTextColor
                }
                onTextChanged: root.refusal = ""
            }
        }
        Text {
            id: refusalText
            objectName: "sdLinkRefusal"
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.right: foot.left
            anchors.rightMargin: 10
            anchors.verticalCenter: foot.verticalCenter
            visible: root.refusal !== ""
            text: root.refusal
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.errorText
        }
        Row {
            id: foot
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            spacing: 10
            SKButton {
                objectName: "sdAddOk"
                width: 70
                height: 30
                auto_mini_width: 70
                text: qsTr("OK")
                enabled: linkArea.text !== ""
                onClicked: root.accept()
            }
            SKButton {
                width: 70
                height: 30
                auto_mini_width: 70
                objectName: "sdAddCancel"
                isWhite: true
                text: qsTr("Cancel")
                onClicked: root.close()
            }
        }
    }
}
