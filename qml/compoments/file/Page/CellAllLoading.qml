import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "../../base"

// Over the rows while "select all" pages in the rest of the list: nothing
// underneath takes a click until every item is there (an action then acts on
// all of them); how far it has come, and Cancel, which ends it with nothing
// selected.
Item {
    id: root
    objectName: "allLoading"
    visible: root.covering
    z: 98

    property var watched: null
    // The list's answers give its whole count (else only what came so far shows).
    property bool totalKnown: true

    readonly property bool covering: root.watched !== null && root.watched.fetchingAll === true

    // The list's counts as its page shows them beside the cover: while it
    // covers the rows, read four times a second rather than at every page,
    // since each text changed draws a frame of the whole window, and the
    // frames' drawing takes the processors the pages need.
    readonly property var total: !root.watched ? 0 : root.covering ? root.shownTotal : root.watched.fileNum
    readonly property var loaded: !root.watched ? 0 : root.covering ? root.shownLoaded : root.watched.loadFileNum
    readonly property var selected: !root.watched ? 0 : root.covering ? root.shownSelected : root.watched.selectNum
    property var shownTotal: 0
    property var shownLoaded: 0
    property var shownSelected: 0
    onCoveringChanged: if (covering) readCounts()
    function readCounts() {
        if (!root.watched)
            return
        root.shownTotal = root.watched.fileNum
        root.shownLoaded = root.watched.loadFileNum
        root.shownSelected = root.watched.selectNum
    }
    onVisibleChanged: if (visible) readCounts()

    // While it covers them, the view under it holds a copy of the rows in
    // sight rather than the list (HeldRows): a page taken in then draws no
    // frame there.
    readonly property bool rowsHeld: root.covering

    Rectangle {
        anchors.fill: parent
        color: Theme.colorGray
    }

    Timer {
        interval: 250
        repeat: true
        running: root.visible
        onTriggered: root.readCounts()
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }
    Column {
        anchors.centerIn: parent
        spacing: 12
        Text {
            objectName: "allLoadingText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: !root.watched ? ""
                  : root.totalKnown ? qsTr("Loading all items: %1 of %2").arg(CountText.grouped(root.shownLoaded))
                                                                      .arg(CountText.grouped(root.shownTotal))
                                    : qsTr("Loading all items: %1").arg(CountText.grouped(root.shownLoaded))
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.colorWhite
        }
        SKButton {
            objectName: "allLoadingCancel"
            anchors.horizontalCenter: parent.horizontalCenter
            height: 30
            isWhite: true
            text: qsTr("Cancel")
            onClicked: root.watched.cancelAll()
        }
    }
}
