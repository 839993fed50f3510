import QtQuick 2.15
import QtQuick.Window 2.15
import QtGraphicalEffects 1.15
import Zandoril.Theme 1.0
import "js/modalkeys.js" as ModalKeys

// The one alert of the application: a question or a notice with OK and,
// unless in information mode, Cancel.
Item {
    id: root
    anchors.fill: parent
    visible: isShow
    z: 98

    property string title: "Title"
    property string massage: "msg"
    property string ok_title: "OK"
    property bool isShowInfo: false
    property bool showCheckBox: false
    property bool checkEnableBtn: false
    property real marginNum: 20
    property bool isShow: false
    property var conform: null
    property var cancel: null

    property alias checked: checkBox.checked
    // What had the keyboard before it showed.
    property Item focusBefore: null
    onIsShowChanged: {
        if (isShow)
            ModalKeys.take(root, Window.activeFocusItem)
        else
            ModalKeys.giveBack(root, Window.activeFocusItem)
    }
    // Escape is Cancel; a notice (OK alone) closes on it only when its OK
    // does nothing more than close.
    Keys.onEscapePressed: function(event) {
        if (!isShowInfo)
            cancelAction()
        else if (typeof conform !== "function")
            confirmAction()
        else
            event.accepted = false
    }
    readonly property alias okButton: okBtn
    readonly property alias cancelButton: cancelBtn
    readonly property alias boxHeight: box.height

    function show(msg, tip, btn_title) {
        open(msg, tip, btn_title, false, false, "", false)
    }
    function showInfo(msg, tip, btn_title) {
        open(msg, tip, btn_title, true, false, "", false)
    }
    function showCheck(msg, checkTip, tip, btn_title) {
        open(msg, tip, btn_title, false, true, checkTip, false)
    }
    function showCheck2(msg, checkTip, tip, btn_title) {
        open(msg, tip, btn_title, false, true, checkTip, true)
    }
    function dissmis() {
        isShow = false
    }

    function open(msg, tip, btn_title, info, check, checkTip, enableByCheck) {
        massage = msg === undefined ? "" : msg
        title = tip === undefined ? qsTr("Tip") : tip
        ok_title = btn_title === undefined ? qsTr("OK") : btn_title
        isShowInfo = info
        showCheckBox = check
        checkBox.text = checkTip === undefined ? "" : checkTip
        checkBox.checked = false
        checkEnableBtn = enableByCheck
        isShow = true
    }

    function clearCallbacks() {
        conform = null
        cancel = null
    }

    function confirmAction() {
        isShow = false
        var cb = conform
        var withCheck = showCheckBox
        var state = checkBox.checked
        clearCallbacks()
        if (typeof cb === "function") {
            if (withCheck)
                cb(state)
            else
                cb()
        }
    }

    function cancelAction() {
        isShow = false
        var cb = cancel
        clearCallbacks()
        if (typeof cb === "function")
            cb()
    }

    // The modal shade, as over every other dialog.
    Rectangle {
        objectName: "alertShade"
        anchors.fill: parent
        color: Theme.maskColor
    }

    // Swallows every event meant for the window below.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }

    // The shadow's effect items are made while the overlay is shown: hidden
    // at start-up, it cost the login page's first frame.
    Loader {
        anchors.fill: box
        active: root.visible
        sourceComponent: DropShadow {
            source: box
            horizontalOffset: 3
            verticalOffset: 3
            radius: 8
            samples: 17
            color: Qt.rgba(0, 0, 0, 0.15)
        }
    }

    Rectangle {
        id: box
        // Wider only for a check box's words that would not fit otherwise.
        width: root.showCheckBox ? Math.min(Math.max(400, checkBox.width + 2 * root.marginNum), 600) : 400
        // A check box too long to share the buttons' line gets a line of its own.
        readonly property bool checkOwnLine: root.showCheckBox
                                             && checkBox.width + buttons.width + 2 * root.marginNum + 10 > width
        height: {
            var n = msgText.lineCount
            var h = n <= 1 ? 150 : Math.min(120 + 16 * n, 500)
            return checkOwnLine ? h + 30 : h
        }
        anchors.centerIn: parent
        radius: 8
        color: Theme.colorWhite

        Image {
            id: infoIcon
            source: "qrc:/compoments/base/Image/alert/info@2x.png"
            width: 22
            height: 22
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.leftMargin: root.marginNum
            anchors.topMargin: 15
        }

        SKCutText {
            id: titleText
            text: root.title
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.bold: true
            color: Theme.textColor
            height: 22
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            anchors.left: infoIcon.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: root.marginNum
            anchors.top: infoIcon.top
        }

        Text {
            id: msgText
            text: root.massage
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.textColor2
            // Breaks between words; only a word longer than a line is cut.
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            clip: true
            anchors.left: titleText.left
            anchors.right: parent.right
            anchors.rightMargin: root.marginNum
            anchors.top: titleText.bottom
            anchors.topMargin: 5
            anchors.bottom: box.checkOwnLine ? checkBox.top : buttons.top
            anchors.bottomMargin: 10
        }

        SKIconCheckBox {
            id: checkBox
            objectName: "alertCheck"
            visible: root.showCheckBox
            txtColor: Theme.textColor2
            anchors.left: parent.left
            anchors.leftMargin: root.marginNum
            y: box.checkOwnLine ? buttons.y - height - 10 : buttons.y + (buttons.height - height) / 2
            onClicked: checked = !checked
        }

        Row {
            id: buttons
            spacing: 10
            height: 26
            anchors.right: parent.right
            anchors.rightMargin: root.marginNum
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 15

            SKButton {
                id: okBtn
                height: 26
                auto_mini_width: 65
                font.pixelSize: 13
                text: root.ok_title
                enabled: !root.checkEnableBtn || checkBox.checked
                onClicked: root.confirmAction()
            }
            SKButton {
                id: cancelBtn
                width: 65
                height: 26
                isWhite: true
                font.pixelSize: 13
                text: qsTr("Cancel")
                visible: !root.isShowInfo
                onClicked: root.cancelAction()
            }
        }
    }
}
