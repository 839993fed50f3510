import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../../base"
import "../../base/Dialog"

// Frame of the link dialogs: title with a close button, the content, OK and
// Cancel (in the order of every other dialog). Cancel and close only close; OK
// runs accept(), which closes when it took the values.
Popup {
    id: root
    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    z: 99
    width: 420
    padding: 0
    modal: true
    Overlay.modal: Rectangle { color: Theme.maskColor }
    focus: true
    closePolicy: Popup.CloseOnEscape

    property string title: ""
    property bool okEnabled: true
    property bool showCancel: true
    default property alias content: body.data
    readonly property alias okButton: okBtn

    // Overridden by each dialog: true when the values were handed on.
    property var accept: function() { return true }

    function confirm() {
        if (!okEnabled)
            return
        if (accept())
            close()
    }

    background: Rectangle {
        color: Theme.colorWhite
        radius: Theme.radius
    }

    contentItem: Column {
        // The keyboard is in the dialog from its opening, and Escape, from
        // wherever it is inside, does what the close button does.
        focus: true
        Keys.onEscapePressed: root.close()
        DialogTitle {
            width: root.width
            txtTitle: root.title
            onClicked: root.close()
        }
        Item {
            width: root.width
            height: 12
        }
        Item {
            id: body
            width: root.width
            height: childrenRect.height
        }
        Item {
            width: root.width
            height: 64
            Row {
                anchors.right: parent.right
                anchors.rightMargin: Theme.margin
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacing
                SKButton {
                    id: okBtn
                    objectName: "okButton"
                    height: 30
                    text: qsTr("OK")
                    enabled: root.okEnabled
                    onClicked: root.confirm()
                }
                SKButton {
                    objectName: "cancelButton"
                    visible: root.showCancel
                    height: 30
                    isWhite: true
                    text: qsTr("Cancel")
                    onClicked: root.close()
                }
            }
        }
    }
}
