import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0

TextField {
    id: root
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontPixel
    color: Theme.textColor
    selectByMouse: true
    selectionColor: Theme.normalblue

    property real radius: 5
    property bool disableRightMenu: false

    background: Rectangle {
        radius: root.radius
        color: Theme.colorWhite
        border.width: 1
        border.color: root.activeFocus ? Theme.themeColor : Theme.borderColor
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
