import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import ".."

// Modal popup asking for a name; other dialogs replace its content and keep
// its frame, properties and signals.
Popup {
    id: root
    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    z: 99
    width: 380
    height: 317
    padding: 0
    modal: true
    Overlay.modal: Rectangle { color: Theme.maskColor }
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    property string oper: ""
    property int index: -1
    property string title: ""
    property string placeholderText: ""
    property string text: ""
    property string icon_url: "qrc:/compoments/base/Image/fileType/type_folder@2x.png"
    readonly property alias nameField: nameField
    // False: yes() leaves the dialog open, waiting for the answer of the list
    // answerFrom, so that a refused name can be mended; a success closes it.
    property bool closesOnYes: true
    property var answerFrom: null
    readonly property alias waiting: answer.waiting

    signal yes()
    signal cancel()

    // True when the name holds a character that no file name may hold.
    function verfiyInput(str) {
        return /[\\\/:*?<>|"]/.test(str)
    }

    function accept() {
        if (nameField.text === "" || waiting)
            return
        if (verfiyInput(nameField.text)) {
            sg_toast.info(qsTr("Not include Special characters"))
            return
        }
        text = nameField.text
        if (!closesOnYes && answerFrom) {
            answer.send(answerFrom, function() { root.yes() })
            return
        }
        root.yes()
        root.close()
    }

    SKAnswerWait {
        id: answer
        onAnswered: function(success) {
            if (success)
                root.close()
        }
    }
    onClosed: answer.stop()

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
            anchors.top: parent.top
            width: parent.width
            txtTitle: root.title
            onClicked: root.close()
        }
        Image {
            id: decor
            width: 139
            height: 140
            anchors.top: head.bottom
            anchors.topMargin: 10
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/compoments/base/Image/bk_decorative@2x.png"
            Image {
                width: 41
                height: 41
                anchors.centerIn: parent
                source: root.icon_url
            }
        }
        BaseField {
            id: nameField
            height: 30
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            anchors.bottom: buttons.top
            anchors.bottomMargin: 20
            disableRightMenu: true
            text: root.text
            placeholderText: root.placeholderText
            focus: true
            Component.onCompleted: {
                forceActiveFocus()
                selectAll()
            }
            Keys.onReturnPressed: root.accept()
            Keys.onEnterPressed: root.accept()
        }
        DialogButton {
            id: buttons
            anchors.bottom: parent.bottom
            width: parent.width
            enableYes: nameField.text !== "" && !root.waiting
            onYes: root.accept()
            onCancel: {
                root.cancel()
                root.close()
            }
        }
    }
}
