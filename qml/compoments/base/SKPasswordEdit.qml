import QtQuick 2.15
import Zandoril.Theme 1.0

// Password input with a show/hide (or clear) button and an underline.
FocusScope {
    id: root
    height: 40

    property alias text: input.text
    property int textLen: input.text.length
    property bool isClear: false
    property alias placeholderText: input.placeholderText
    readonly property alias input: input

    signal enterAction()

    onActiveFocusChanged: if (activeFocus) input.forceActiveFocus()

    BaseInput {
        id: input
        focus: true
        anchors.left: parent.left
        anchors.right: btn.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        font.pixelSize: 12
        maximumLength: 20
        echoMode: TextInput.Password
        placeholderText: qsTr("login_input_pwd_tip")
        Keys.onReturnPressed: root.enterAction()
        Keys.onEnterPressed: root.enterAction()
    }
    SKIconButton {
        id: btn
        width: 20
        height: 20
        icon_width: 20
        icon_height: 20
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: input.displayText !== ""
        icon_url: root.isClear ? "qrc:/compoments/login/images/acc_clear.png"
                               : (input.echoMode === TextInput.Password ? "qrc:/compoments/login/images/pwd_show.png"
                                                                         : "qrc:/compoments/login/images/pwd_hide.png")
        onClicked: {
            if (root.isClear) {
                input.text = ""
                return
            }
            input.echoMode = input.echoMode === TextInput.Password ? TextInput.Normal : TextInput.Password
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: input.activeFocus || btn.activeFocus ? Theme.normalblue : Theme.placeHolderText
    }
}
