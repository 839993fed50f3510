import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../../base/Dialog"

// A confirmation centred on the window; opens itself when made.
Popup {
    id: root
    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    z: 99
    width: 360
    // Title, the text with its margins, the button row.
    height: head.height + body.anchors.topMargin + body.implicitHeight + Theme.margin + buttons.height
    padding: 0
    modal: true
    Overlay.modal: Rectangle { color: Theme.maskColor }
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    property string oper: ""
    property int index: -1
    property string title: ""
    property string text: ""

    signal yes()
    signal cancel()

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
    }
    background: Rectangle {
        color: Theme.colorWhite
        radius: 8
    }
    Component.onCompleted: open()

    contentItem: Item {
        // The keyboard is in the dialog from its opening, and Escape, from
        // wherever it is inside, does what the close button does.
        focus: true
        Keys.onEscapePressed: root.close()
        DialogTitle {
            id: head
            width: parent.width
            txtTitle: root.title
            onClicked: root.close()
        }
        Text {
            id: body
            anchors.top: head.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: Theme.margin
            topPadding: 10
            bottomPadding: 10
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.textColor
        }
        DialogButton {
            id: buttons
            anchors.bottom: parent.bottom
            width: parent.width
            enableYes: true
            onYes: {
                root.yes()
                root.close()
            }
            onCancel: {
                root.cancel()
                root.close()
            }
        }
    }
}
