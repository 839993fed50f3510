import QtQuick 2.15
import QtQml 2.15
import QtQuick.Window 2.15
import Zandoril.Media 1.0
import Zandoril.Theme 1.0
import "../../base"

// The control bar over the video: the playlist and speed lists (hidden until
// their buttons open them), the progress line and the buttons.
Item {
    id: root
    width: 368
    height: column.height

    property var player: null
    property var playList: null
    property var window: null
    // The file played to its end (see ZrMedia), and its length.
    property bool ended: false
    property int endedAt: 0
    // The volume the mute button gives back; 50 before any was kept.
    property int keptVolume: 50
    readonly property alias playListView: playListView
    readonly property alias speedView: speedView
    readonly property alias progress: progress
    readonly property bool isPlaying: player !== null && player.state === ZrMediaPlayer.PlayingState && !ended
    readonly property bool isMuted: player !== null && player.volume <= 0
    readonly property bool isFullScreen: window !== null && window.visibility === Window.FullScreen

    signal toggleFullScreen()
    // Play pressed after the end: the file starts again.
    signal replay()

    function togglePlay() {
        if (!player)
            return
        if (ended)
            replay()
        else if (player.state === ZrMediaPlayer.PlayingState)
            player.pause()
        else
            player.resume()
    }
    function toggleMute() {
        if (!player)
            return
        if (isMuted) {
            player.volume = keptVolume
        } else {
            keptVolume = volumeSlider.value
            player.volume = 0
        }
    }
    function closeLists() {
        playListView.visible = false
        speedView.visible = false
    }
    function toggleList(list, other) {
        other.visible = false
        list.visible = !list.visible
    }

    Column {
        id: column
        width: root.width
        spacing: Theme.smallMargin

        Item {
            width: root.width
            height: Math.max(playListView.visible ? playListView.height : 0, speedView.visible ? speedView.height : 0)
            ZrPlayList {
                id: playListView
                objectName: "playListView"
                anchors.right: parent.right
                width: 240
                model: root.playList
                onChosen: root.closeLists()
            }
            ZrPlayMultiple {
                id: speedView
                objectName: "speedView"
                anchors.right: parent.right
                anchors.rightMargin: 60
                width: 90
                player: root.player
                onChosen: speedView.visible = false
            }
        }

        Rectangle {
            width: root.width
            height: bar.height + 2 * Theme.smallMargin
            radius: Theme.radius
            color: Theme.colorGray

            Column {
                id: bar
                x: Theme.spacing
                y: Theme.smallMargin
                width: root.width - 2 * Theme.spacing
                spacing: Theme.smallMargin

                ZrControlProgress {
                    id: progress
                    width: parent.width
                    player: root.player
                    ended: root.ended
                    endedAt: root.endedAt
                }

                Row {
                    id: buttons
                    height: Theme.btnImgSize
                    spacing: 6

                    SKIconButton {
                        objectName: "playButton"
                        icon_url: root.isPlaying ? "qrc:/compoments/media/Image/pause@2x.png"
                                                 : "qrc:/compoments/media/Image/play@2x.png"
                        onClicked: root.togglePlay()
                    }
                    SKIconButton {
                        objectName: "previousButton"
                        icon_url: "qrc:/compoments/media/Image/previous@2x.png"
                        onClicked: if (root.playList) root.playList.previous()
                    }
                    SKIconButton {
                        objectName: "nextButton"
                        icon_url: "qrc:/compoments/media/Image/next@2x.png"
                        onClicked: if (root.playList) root.playList.next()
                    }
                    SKIconButton {
                        objectName: "muteButton"
                        icon_url: root.isMuted ? "qrc:/compoments/media/Image/mute@2x.png"
                                               : "qrc:/compoments/media/Image/volume@2x.png"
                        onClicked: root.toggleMute()
                    }
                    SKSlider {
                        id: volumeSlider
                        objectName: "volumeSlider"
                        width: 64
                        height: Theme.btnImgSize
                        from: 0
                        to: 100
                        onMoved: if (root.player) root.player.volume = Math.round(value)
                    }
                    // Follows the player's volume except while the user drags.
                    Binding {
                        target: volumeSlider
                        property: "value"
                        value: root.player ? root.player.volume : 0
                        when: !volumeSlider.pressed
                        restoreMode: Binding.RestoreNone
                    }
                    SKTextButton {
                        objectName: "speedButton"
                        height: Theme.btnImgSize
                        txt_n_color: Theme.colorWhite
                        text: speedView.selectedName
                        onMenuClicked: root.toggleList(speedView, playListView)
                    }
                    SKTextButton {
                        objectName: "playListButton"
                        height: Theme.btnImgSize
                        txt_n_color: Theme.colorWhite
                        text: qsTr("selectors")
                        onMenuClicked: root.toggleList(playListView, speedView)
                    }
                    SKIconButton {
                        objectName: "fullScreenButton"
                        icon_url: root.isFullScreen ? "qrc:/compoments/media/Image/fullscreen_exit@2x.png"
                                                    : "qrc:/compoments/media/Image/fullscreen@2x.png"
                        onClicked: root.toggleFullScreen()
                    }
                }
            }
        }
    }
}
