import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"

// Over the rows while "select all" pages in the rest of the list: nothing
// underneath takes a click until every item is there (an action then acts on
// all of them); how far it has come, and Cancel, which ends it with nothing
// selected.
Rectangle {
    id: root
    objectName: "allLoading"
    color: Theme.colorGray
    visible: root.watched !== null && root.watched.fetchingAll
    z: 98

    property var watched: null
    // The list's answers give its whole count (else only what came so far shows).
    property bool totalKnown: true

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
                  : root.totalKnown ? qsTr("Loading all items: %1 of %2").arg(root.watched.loadFileNum).arg(root.watched.fileNum)
                                    : qsTr("Loading all items: %1").arg(root.watched.loadFileNum)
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
