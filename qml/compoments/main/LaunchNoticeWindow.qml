import QtQuick 2.15
import QtQuick.Window 2.15
import Zandoril.Theme 1.0
import "../base"

// What a second launch says when the running client did not take it: nothing
// was opened. OK, Escape or the window's close button dismiss it, and the
// launch ends with it.
Window {
    id: root
    objectName: "launchNotice"
    width: 440
    height: 180
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    visible: true
    flags: Qt.Dialog
    color: Theme.colorWhite
    title: qsTr("Quorvella is not responding")

    Text {
        objectName: "launchNoticeText"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        text: qsTr("Quorvella is already running but did not answer in time, so nothing was opened. Try again in a moment. If this keeps happening, quit Quorvella and start it again.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: Theme.textColor
    }
    SKButton {
        objectName: "launchNoticeOk"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        text: qsTr("OK")
        onClicked: root.close()
    }
    Shortcut {
        sequences: [StandardKey.Cancel, "Return", "Enter"]
        onActivated: root.close()
    }
}
