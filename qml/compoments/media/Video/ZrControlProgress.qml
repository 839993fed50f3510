import QtQuick 2.15
import QtQml 2.15
import Zandoril.Theme 1.0
import "../../base"
import "../../base/js/comm.js" as Comm

// Position and duration on both sides of a slider that follows the position;
// letting go of the slider seeks there.
Item {
    id: root
    height: 20

    property var player: null
    // At the end of the file: both sides read its length, the slider stands
    // at the end.
    property bool ended: false
    property int endedAt: 0
    readonly property alias slider: slider
    readonly property real position: ended ? endedAt : player ? player.position : 0
    readonly property real duration: ended ? endedAt : player ? player.duration : 0

    function timeText(seconds) {
        return seconds > 0 ? Comm.formatTsToProgress(seconds) : "00:00:00"
    }

    Text {
        id: positionText
        objectName: "positionText"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.timeText(root.position)
        color: Theme.colorWhite
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixelSmall
    }
    SKSlider {
        id: slider
        objectName: "progressSlider"
        anchors.left: positionText.right
        anchors.right: durationText.left
        anchors.leftMargin: Theme.smallMargin
        anchors.rightMargin: Theme.smallMargin
        anchors.verticalCenter: parent.verticalCenter
        from: 0
        to: root.duration > 0 ? root.duration : 1
        onPressedChanged: {
            if (!pressed && root.player && !root.ended)
                root.player.setPosition(Math.round(value))
        }
    }
    // Follows the position except while the user drags.
    Binding {
        target: slider
        property: "value"
        value: root.position
        when: !slider.pressed
        restoreMode: Binding.RestoreNone
    }
    Text {
        id: durationText
        objectName: "durationText"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.timeText(root.duration)
        color: Theme.colorWhite
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixelSmall
    }
}
