import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../../base"
import "../../base/Dialog"

// Sets the safe box's first password: two equal entries of six digits.
Popup {
    id: root
    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: 380
    height: 300
    padding: 0
    modal: true
    Overlay.modal: Rectangle { color: Theme.maskColor }
    focus: true
    closePolicy: Popup.CloseOnEscape

    property string oper: ""
    property string title: ""
    property string pass: ""
    property string next: ""
    signal yes()
    signal cancel()

    Component.onCompleted: open()
    // The first password is typed at once: its field has the keyboard.
    onOpened: first.forceActiveFocus()
    background: Rectangle { color: Theme.colorWhite; radius: 8 }

    function accept() {
        if (first.text === "" || first.text !== second.text || first.text.length !== 6) {
            if (typeof sg_toast !== "undefined")
                sg_toast.info(qsTr("Please Check Input Password"))
            return
        }
        pass = first.text
        next = second.text
        root.yes()
        root.close()
    }

    contentItem: Item {
        // The keyboard is in the dialog from its opening, and Escape, from
        // wherever it is inside, does what the close button does.
        focus: true
        Keys.onEscapePressed: root.close()
        DialogTitle {
            id: head
            anchors.top: parent.top
            width: parent.width
            txtTitle: root.title
            onClicked: root.close()
        }
        Column {
            anchors.top: head.bottom
            anchors.topMargin: 10
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 20
            spacing: 12
            Text {
                width: parent.width
                text: qsTr("Set the Safe Box password")
                font.bold: true
                font.pixelSize: 20
                color: Theme.textColor
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: qsTr("Set the safeBox pwd tip")
                font.pixelSize: 12
                color: Theme.textColor3
                wrapMode: Text.Wrap
            }
            BaseField {
                id: first
                objectName: "firstPassword"
                width: parent.width
                height: 30
                echoMode: TextInput.Password
                maximumLength: 6
                validator: IntValidator { bottom: 0; top: 999999 }
                placeholderText: qsTr("Please enter a 6-digit password")
                focus: true
                KeyNavigation.tab: second
            }
            BaseField {
                id: second
                objectName: "secondPassword"
                width: parent.width
                height: 30
                echoMode: TextInput.Password
                maximumLength: 6
                validator: IntValidator { bottom: 0; top: 999999 }
                placeholderText: qsTr("Enter the 6-digit password again")
                Keys.onReturnPressed: root.accept()
            }
        }
        DialogButton {
            anchors.bottom: parent.bottom
            width: parent.width
            enableYes: first.text !== "" && second.text !== ""
            onYes: root.accept()
            onCancel: {
                root.cancel()
                root.close()
            }
        }
    }
}
