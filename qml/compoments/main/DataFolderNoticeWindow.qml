import QtQuick 2.15
import QtQuick.Window 2.15
import Zandoril.Theme 1.0
import "../base"

// What the client says when its data folder cannot be its own: which folder,
// why, and what to do. Nothing was read or written there; Quit, Escape or the
// window's close button end the client.
Window {
    id: root
    objectName: "dataFolderNotice"
    // Set by the client: the folder, and why it is refused (1 another user's,
    // 2 not a folder, 3 could not be made or opened, 4 a link of the user's
    // there leads where others may change things: cause names that folder).
    property string folder
    property int reason
    property string cause

    // Around the words, and between them and Quit.
    readonly property int margin: 24
    width: 480
    // Taken from the words as they wrap at the window's own width, before
    // the window shows: a size that changes once the window shows is one a
    // window manager may refuse, keeping the first (the words then cut, and
    // under Quit).
    height: content.y + content.implicitHeight + root.margin + quit.height + 20
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    visible: true
    flags: Qt.Dialog
    color: Theme.colorWhite
    title: qsTr("Quorvella cannot use its data folder")

    Column {
        id: content
        // Not anchored to the window's content, which has no width until
        // the window shows.
        x: root.margin
        y: root.margin
        width: root.width - 2 * root.margin
        spacing: 12
        Text {
            objectName: "dataFolderNoticeWhy"
            width: parent.width
            text: root.reason === 1
                  ? qsTr("The folder %1, where Quorvella keeps its settings, lists and logs, belongs to another user. Quorvella did not read or write anything there.").arg(root.folder)
                  : root.reason === 2
                    ? qsTr("Quorvella keeps its settings, lists and logs in %1, but a file, not a folder, has that name. Quorvella did not read or write anything there.").arg(root.folder)
                    : root.reason === 4
                      ? qsTr("Quorvella keeps its settings, lists and logs in %1, a link to a folder at or below %2, which other users may change. Quorvella did not read or write anything there.").arg(root.folder).arg(root.cause)
                      : qsTr("Quorvella keeps its settings, lists and logs in %1, but that folder could not be made or opened. Quorvella did not read or write anything there.").arg(root.folder)
            textFormat: Text.PlainText
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.textColor
        }
        Text {
            objectName: "dataFolderNoticeWhatToDo"
            width: parent.width
            text: root.reason === 1
                  ? qsTr("Make the folder yours, or remove it so that Quorvella makes a new one, then start Quorvella again.")
                  : root.reason === 2
                    ? qsTr("Move or rename the file, then start Quorvella again.")
                    : root.reason === 4
                      ? qsTr("Make that folder and the folders above it writable by you alone, or link to a folder of yours that only you may change, then start Quorvella again.")
                      : qsTr("Check that you may write to the folder above it and that the disk has room, then start Quorvella again.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.textColor
        }
    }
    SKButton {
        id: quit
        objectName: "dataFolderNoticeQuit"
        // Below the words, whatever size the window is given.
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.top: content.bottom
        anchors.topMargin: root.margin
        text: qsTr("Quit")
        onClicked: root.close()
    }
    Shortcut {
        sequences: [StandardKey.Cancel, "Return", "Enter"]
        onActivated: root.close()
    }
}
