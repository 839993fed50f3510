import QtQuick 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15
import Zandoril.Theme 1.0
import Zandoril.Model 1.0
import "../../base"

// Downloads one document and has it opened; covers its parent meanwhile.
Popup {
    id: root
    x: 0
    y: 0
    // Over the whole window, which its shade dims as every modal dialog's does.
    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    // Takes the keyboard as it opens, so that Escape reaches it.
    focus: true
    Overlay.modal: Rectangle { color: Theme.maskColor }
    closePolicy: Popup.NoAutoClose
    padding: 0

    property alias zr: model.zr
    property alias down: model.down

    function show(data) {
        open()
        progress.onStart()
        model.start(data)
    }
    function dissmis() {
        close()
    }
    function cancel() {
        model.pause()
        progress.onStop()
        dissmis()
    }

    FileDownModel {
        id: model
        down: typeof zrSingleDown !== "undefined" ? zrSingleDown : null
        // A failed fetch opens nothing: the box goes, and the toast says why.
        onSDownFail: {
            if (typeof sg_toast !== "undefined")
                sg_toast.error(msg)
            progress.onStop()
            root.dissmis()
        }
        onSDownPause: root.dissmis()
        onSOpenFail: {
            if (typeof sg_toast !== "undefined")
                sg_toast.error(msg)
            root.dissmis()
        }
        onSDownFinish: {
            if (typeof sg_toast !== "undefined")
                sg_toast.success(qsTr("It's being opened"))
            root.dissmis()
        }
        onSDownProgress: progress.progress = pval
    }

    background: Item {}

    contentItem: Item {
        // The keyboard is in the dialog from its opening, and Escape, from
        // wherever it is inside, does what the close button does.
        focus: true
        Keys.onEscapePressed: root.cancel()
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel.accepted = true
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
            width: 300
            // 50 high; taller when a translation needs more lines.
            height: Math.max(50, hint.implicitHeight + 16)
            radius: Theme.radius
            anchors.centerIn: parent
            color: Theme.colorWhite

            SKCircularProgress {
                id: progress
                width: 40
                height: 40
                arcWidth: 3
                radius: 16
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: hint
                anchors.left: progress.right
                anchors.leftMargin: 8
                anchors.right: closeButton.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("The file download will open automatically")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: Theme.textColor
            }
            SKIconButton {
                id: closeButton
                objectName: "docDownClose"
                width: 30
                height: 30
                icon_width: 18
                icon_height: 18
                icon_url: "qrc:/compoments/base/Image/nav_close@2x.png"
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                onClicked: root.cancel()
            }
        }
    }
}
