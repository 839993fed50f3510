import QtQuick 2.15
import Zandoril.Theme 1.0

// Account input of the login pages, with a clear button and an underline.
FocusScope {
    id: root
    height: 40

    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property int textLen: input.text.length
    property real border_radius: 6
    property color border_color: Theme.borderColor
    property bool border_all: false
    property real padding: 0
    property alias validator: input.validator
    property alias inputMask: input.inputMask
    property alias maximumLength: input.maximumLength
    property alias echoMode: input.echoMode
    readonly property bool hasFocus: input.activeFocus || clearBtn.activeFocus

    signal clicked()

    Rectangle {
        anchors.fill: parent
        visible: root.border_all
        color: "transparent"
        radius: root.border_radius
        border.width: 1
        border.color: root.border_color
    }

    BaseInput {
        id: input
        focus: true
        anchors.left: parent.left
        anchors.leftMargin: root.padding
        anchors.right: clearBtn.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        font.pixelSize: 12
        maximumLength: 20
        placeholderText: qsTr("login_input_account_tip")
        placeholderTextColor: Theme.placeHolderText
        Keys.onReturnPressed: {
            if (input.text.trim().length >= 6)
                root.clicked()
        }
    }
    SKIconButton {
        id: clearBtn
        width: 20
        height: 20
        icon_width: 20
        icon_height: 20
        anchors.right: parent.right
        anchors.rightMargin: root.padding
        anchors.verticalCenter: parent.verticalCenter
        visible: input.displayText !== ""
        icon_url: "qrc:/compoments/login/images/acc_clear.png"
        onClicked: {
            input.text = ""
            input.forceActiveFocus()
        }
    }
    Rectangle {
        visible: !root.border_all
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: root.hasFocus ? Theme.normalblue : Theme.placeHolderText
    }
}
