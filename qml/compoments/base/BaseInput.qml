import QtQuick 2.15
import Zandoril.Theme 1.0

TextInput {
    id: root
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontPixel
    color: Theme.textColor
    verticalAlignment: TextInput.AlignVCenter
    clip: true
    maximumLength: 64
    selectByMouse: true
    selectionColor: Theme.normalblue

    property string placeholderText: ""
    property color placeholderTextColor: Theme.textColor3
    property bool disableRightMenu: false

    SKCutText {
        anchors.fill: parent
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: root.horizontalAlignment
        visible: root.displayText === "" && !root.preeditText
        text: root.placeholderText
        textFormat: Text.PlainText
        color: root.placeholderTextColor
        font: root.font
        elide: Text.ElideRight
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        cursorShape: Qt.IBeamCursor
        onPressed: {
            if (root.echoMode === TextInput.Password || root.disableRightMenu
                    || typeof textRightMenu === "undefined") {
                mouse.accepted = false
                return
            }
            textRightMenu.show(root)
        }
    }
}
