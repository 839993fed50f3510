import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0

// A busy overlay over its parent. show() calls do not nest: one dissmis()
// ends the overlay. While an action that goes out in several batches runs
// under it, it says how far the action has come ("1,200 of 3,000"), or what
// it waits for ("Waiting for the device…").
Rectangle {
    id: root
    anchors.fill: parent
    color: Theme.colorGray
    visible: isShow
    z: 97

    property bool isShow: false
    // How far the action under the overlay has come; none while total is 0.
    property int done: 0
    property int total: 0
    property string words: ""
    readonly property string counted: qsTr("%1 of %2").arg(CountText.grouped(root.done)).arg(CountText.grouped(root.total))

    function show() {
        if (isShow)
            return
        isShow = true
    }
    function dissmis() {
        isShow = false
        done = 0
        total = 0
        words = ""
    }
    // Taken only while the overlay is up: a count never waits for the next
    // time it shows.
    function showProgress(doneNow, totalNow, wordsNow) {
        if (!isShow)
            return
        done = doneNow
        total = totalNow
        words = wordsNow || ""
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }

    SKCircleIndicator {
        id: ring
        width: 55
        height: 55
        lineWith: 4
        anchors.centerIn: parent
        running: root.isShow
    }
    Text {
        objectName: "loadProgress"
        anchors.top: ring.bottom
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.words !== "" || root.total > 0
        text: root.words !== "" ? root.words : root.total > 0 ? root.counted : ""
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixel
        color: Theme.colorWhite
    }
}
