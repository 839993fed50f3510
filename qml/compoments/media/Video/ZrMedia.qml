import QtQuick 2.15
import Zandoril.Media 1.0
import Zandoril.Theme 1.0
import "../../base"

// The player area: the libmpv item, streaming the file through the device
// session (zr) or, for a share link's file, through the application object.
Item {
    id: root

    property alias zr: player.zr
    readonly property alias player: player
    readonly property alias loading: loading
    // Set by each new position, cleared 4 s after the last: short stalls while
    // playing show no loading view.
    property bool playing: false
    // The file played to its end and nothing followed: the controls show its
    // length and offer to play it again (libmpv, idle, reports no times).
    property bool ended: false
    // The length of the file last played, kept past its end.
    property int lastDuration: 0

    signal playNext()

    function play(source) {
        playing = false
        ended = false
        lastDuration = 0
        player.source = source
    }
    function stop() {
        playingTimer.stop()
        playing = false
        loading.dissmis()
        player.stop()
    }
    function quickLeft() {
        player.position = player.position - 10
    }
    function quickRight() {
        player.position = player.position + 10
    }
    function setVolume(v) {
        player.volume = v
    }

    ZrMediaPlayer {
        id: player
        objectName: "mediaPlayer"
        anchors.fill: parent
        zr2: zrSdk
        dataMode: ZrMediaPlayer.STREAM
        onSourceChanged: player.play()
        onDurationChanged: {
            if (player.duration > 0)
                root.lastDuration = player.duration
        }
        onPositionChanged: {
            if (player.position > 0)
                root.ended = false
            loading.dissmis()
            root.playing = true
            playingTimer.restart()
        }
        onMediaStatusChanged: {
            if (mediaStatus === ZrMediaPlayer.InvalidMedia)
                loading.dissmis()
            else if (mediaStatus === ZrMediaPlayer.BufferedMedia)
                loading.dissmis()
            else if (mediaStatus === ZrMediaPlayer.BufferingMedia && !root.playing)
                loading.show()
            else
                console.log("ZrMedia - media status", mediaStatus)
        }
        onMediaStopChange: {
            root.ended = true
            root.playNext()
        }
    }

    Timer {
        id: playingTimer
        interval: 4000
        onTriggered: root.playing = false
    }

    // Why the file does not play, in place of a picture that never comes.
    Text {
        objectName: "mediaError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 420)
        visible: player.mediaStatus === ZrMediaPlayer.InvalidMedia
        text: player.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.colorWhite
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixel
    }

    SKLoadView {
        id: loading
        objectName: "mediaLoading"
        color: Theme.transparent
    }
}
