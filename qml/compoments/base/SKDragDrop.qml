import QtQuick 2.15
import QtQuick.Window 2.15
import Zandoril.Theme 1.0
import Zandoril.PaintItem 1.0
import "js/modalkeys.js" as ModalKeys

// Drop area of a page: files dropped here are uploaded to jsonFolder, or,
// on the device's root, to a destination the user picks first. The host may
// bind `page` to the page on screen: its `dropFolder` is then jsonFolder, and
// its `dropRefusal`, when not empty, says why nothing may be uploaded there;
// such a drop is refused with that text and sends nothing. While a dialog,
// picker or menu is open the page under it takes no drop at all, as a
// desktop window under a modal dialog: the drop is not accepted. A host
// without the upload functions (the home tab) takes no drop either, and
// shows no overlay. A drop is always taken as a copy: the upload reads the
// files later, so the source must keep them.
DropArea {
    id: root
    z: 99

    property var page: null
    property var jsonFolder: page && page.dropFolder !== undefined ? page.dropFolder : undefined
    readonly property string refusal: page && page.dropRefusal ? page.dropRefusal : ""
    property string main_title: refusal !== "" ? refusal : qsTr("Drag and upload files to the %1").arg(targetName())
    property string icon_url: "qrc:/compoments/base/Image/drag_drop_files@2x.png"
    readonly property bool dragging: overlay.visible
    // The host page uploads what is dropped (sg_uploadFiles and
    // sg_uploadFiles2, a device's main page declares them).
    readonly property bool uploads: typeof sg_uploadFiles === "function" && typeof sg_uploadFiles2 === "function"

    function isRoot(folder) {
        return folder === undefined || folder === null
                || ((folder.serialNo === undefined || folder.serialNo === "")
                    && (folder.fid === undefined || Number(folder.fid) === 0))
    }
    function targetName() {
        if (isRoot(jsonFolder))
            return qsTr("Quorvella")
        if (jsonFolder.name === undefined || jsonFolder.name === "")
            return qsTr("All")
        return jsonFolder.name
    }

    // Read at the drag's entry and at its drop: nothing follows the window's
    // dialogs in between.
    function underDialog() {
        return ModalKeys.anyOpen(Window.contentItem)
    }

    // Files, offered as a copy, to a page that uploads and has no dialog
    // over it.
    function takes(event) {
        return uploads && event.hasUrls && (event.supportedActions & Qt.CopyAction) && !underDialog()
    }

    onEntered: {
        if (!takes(drag)) {
            drag.accepted = false
            return
        }
        drag.accept(Qt.CopyAction)
        overlay.visible = true
    }
    onPositionChanged: {
        if (overlay.visible)
            drag.accept(Qt.CopyAction)
    }
    onExited: overlay.visible = false
    onDropped: {
        overlay.visible = false
        if (!takes(drop)) {
            if (!uploads)
                console.warn("SKDragDrop - a drop on a page that uploads nothing is refused.")
            drop.accepted = false
            return
        }
        // Read once: what is on screen now is where the files go.
        var refused = refusal
        var folder = jsonFolder
        var urls = drop.urls
        if (refused !== "") {
            drop.accepted = false
            // A toast: an alert would take the place of a question still open.
            if (typeof sg_toast !== "undefined")
                sg_toast.info(refused)
            return
        }
        drop.accept(Qt.CopyAction)
        if (isRoot(folder))
            sg_uploadFiles(urls, folder)
        else
            sg_uploadFiles2(folder, urls)
    }

    Rectangle {
        id: overlay
        anchors.fill: parent
        visible: false
        color: Qt.rgba(1, 1, 1, 0.7)

        SKDashLineView {
            anchors.fill: parent
            anchors.margins: 5
            lineWidth: 2
            lineColor: Theme.themeColor
        }
        Rectangle {
            width: 261
            height: 132
            anchors.centerIn: parent
            color: Qt.rgba(1, 1, 1, 0.8)
            SKDashLineView {
                anchors.fill: parent
                lineColor: Theme.themeColor
            }
            Image {
                id: icon
                width: 41
                height: 41
                anchors.top: parent.top
                anchors.topMargin: 20
                anchors.horizontalCenter: parent.horizontalCenter
                source: root.icon_url
            }
            SKCutText {
                anchors.top: icon.bottom
                anchors.topMargin: 15
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                text: root.main_title
                textFormat: Text.PlainText
                // At a word's end where there is one: a sentence reads whole,
                // a long name without spaces still breaks.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontPixel
                color: Theme.textColor
            }
        }
    }
}
