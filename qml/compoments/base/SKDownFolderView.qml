import QtQuick 2.15
import QtQuick.Window 2.15
import QtGraphicalEffects 1.15
import Zandoril.Theme 1.0
import "js/modalkeys.js" as ModalKeys

// Asks where downloads are saved.
Rectangle {
    id: root
    anchors.fill: parent
    color: Theme.maskColor
    visible: isShow
    z: 98

    property bool isShow: false
    property string downPath: ""
    property bool checked: true
    property var accepted: null
    property var rejected: null

    signal setSavePath(var path, bool checked)

    // What had the keyboard before it showed; Escape is Cancel.
    property Item focusBefore: null
    onIsShowChanged: {
        if (isShow)
            ModalKeys.take(root, Window.activeFocusItem)
        else
            ModalKeys.giveBack(root, Window.activeFocusItem)
    }
    Keys.onEscapePressed: reject()

    function show() {
        // From the window's dialog layer, as every modal dialog of a page.
        if (typeof sg_shades !== "undefined" && sg_shades) {
            if (parent !== sg_shades)
                parent = sg_shades
            sg_shades.raise(root)
        }
        isShow = true
    }
    function dissmis() {
        isShow = false
    }
    function clearCallbacks() {
        accepted = null
        rejected = null
    }
    function confirm() {
        isShow = false
        var cb = accepted
        var path = downPath
        clearCallbacks()
        if (typeof cb === "function")
            cb(path)
    }
    function reject() {
        isShow = false
        var cb = rejected
        clearCallbacks()
        if (typeof cb === "function")
            cb()
    }
    // The platform's folder chooser reports here.
    function folderChosen(folderUrl) {
        setSavePath(folderUrl, checked)
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }

    SKFileChooser {
        id: chooser
        objectName: "downFolderChooser"
        title: qsTr("Select Down Path")
        selectFolder: true
        startFolder: root.downPath !== "" ? urlOf(root.downPath) : shortcuts.home
        onChosen: function(urls) { root.folderChosen(urls[0]) }
    }

    DropShadow {
        anchors.fill: box
        source: box
        horizontalOffset: 3
        verticalOffset: 3
        radius: 8
        samples: 17
        color: Qt.rgba(0, 0, 0, 0.15)
    }
    Rectangle {
        id: box
        width: 400
        height: 160
        radius: 8
        anchors.centerIn: parent
        color: Theme.colorWhite

        Text {
            id: title
            x: 20
            y: 15
            text: qsTr("Save")
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.bold: true
            color: Theme.textColor
        }
        BaseField {
            id: pathField
            objectName: "downFolderPath"
            height: 30
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.right: changeBtn.left
            anchors.rightMargin: 10
            anchors.top: title.bottom
            anchors.topMargin: 15
            readOnly: true
            text: root.downPath
            placeholderText: qsTr("Set Download Path")
        }
        SKButton {
            id: changeBtn
            objectName: "downFolderChange"
            width: 70
            height: 30
            auto_mini_width: 70
            isWhite: true
            text: qsTr("Change")
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: pathField.verticalCenter
            onClicked: chooser.show()
        }
        SKIconCheckBox {
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: buttons.verticalCenter
            text: qsTr("Default Download Path")
            checked: root.checked
            onClicked: root.checked = !root.checked
        }
        Row {
            id: buttons
            spacing: 10
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 15
            SKButton {
                objectName: "downFolderOk"
                width: 70
                height: 30
                auto_mini_width: 70
                text: qsTr("OK")
                enabled: root.downPath !== ""
                onClicked: root.confirm()
            }
            SKButton {
                width: 70
                height: 30
                auto_mini_width: 70
                isWhite: true
                text: qsTr("Cancel")
                onClicked: root.reject()
            }
        }
    }
}
