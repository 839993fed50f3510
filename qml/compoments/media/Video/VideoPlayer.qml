import QtQuick 2.15
import QtQuick.Window 2.15
import Zandoril.Core 1.0
import Zandoril.Media 1.0
import Zandoril.Theme 1.0
import "../../base"

// The player window for videos and music: plays the playlist's selected file
// streamed from the device (zrTab) or from a share link, with the control bar
// over the picture. Music gets a small window whose controls stay.
Window {
    id: root
    objectName: "videoPlayer"
    color: Theme.colorBlack
    width: 980
    height: 670
    minimumWidth: 500
    minimumHeight: 380
    visible: false

    // The device session the files come from; null for a share link's files.
    property var zrTab: null
    readonly property bool isMusic: playList.pType === ZrMediaPlayList.LMusic
    readonly property alias media: media
    readonly property alias player: media.player
    readonly property alias playList: playList
    readonly property alias control: control
    property point lastMouse: Qt.point(0, 0)
    // The window it opens over, inside the screen that shows that one.
    property var over: transientParent

    function open(model, type) {
        if (visible)
            close()
        var music = type === ZrMediaPlayList.LMusic
        placer.place(root, over, music ? 500 : 980, music ? 381 : 671)
        playList.pType = type
        playList.zr = model
        playList.currentInfo = model.get(-1)
        show()
        media.player.speed = 1
        control.closeLists()
        sizeTimer.start()
        keys.forceActiveFocus()
    }
    function stop() {
        media.stop()
    }
    function togglePlay() {
        control.togglePlay()
    }
    function toggleFullScreen() {
        if (visibility === Window.FullScreen)
            showNormal()
        else
            showFullScreen()
    }
    function showControl() {
        control.visible = true
        controlTimer.restart()
    }

    onVisibleChanged: {
        if (!visible)
            media.stop()
    }

    // The device page's player stops when its device can no longer be reached.
    Connections {
        target: root.zrTab
        ignoreUnknownSignals: true
        function onNetStateChanged() {
            if (root.zrTab.netState <= 0)
                root.stop()
        }
    }

    WindowPlacer {
        id: placer
    }

    ZrMediaPlayList {
        id: playList
        onCurrentSelectedChanged: {
            if (!root.isMusic)
                controlTimer.restart()
            control.visible = true
            var info = playList.currentInfo
            root.title = info.name !== undefined ? info.name : ""
            media.play(info)
        }
    }

    Timer {
        id: sizeTimer
        interval: 400
        onTriggered: placer.place(root, root.over, root.isMusic ? 500 : 980, root.isMusic ? 380 : 670)
    }
    Timer {
        id: controlTimer
        interval: 5000
        onTriggered: {
            if (!root.isMusic)
                control.visible = false
        }
    }

    ZrMedia {
        id: media
        objectName: "media"
        anchors.fill: parent
        zr: root.zrTab
        onPlayNext: {
            if (root.visible)
                playList.next()
        }
    }

    Image {
        objectName: "musicPicture"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -60
        width: 96
        height: 96
        visible: root.isMusic
        source: "qrc:/compoments/media/Image/music@2x.png"
    }

    MouseArea {
        id: videoMouse
        anchors.fill: parent
        hoverEnabled: true
        onPositionChanged: {
            if (Math.abs(mouse.x - root.lastMouse.x) > 5 || Math.abs(mouse.y - root.lastMouse.y) > 5) {
                root.showControl()
                root.lastMouse = Qt.point(mouse.x, mouse.y)
            }
        }
        onDoubleClicked: root.togglePlay()
        onClicked: {
            if (root.isMusic)
                return
            controlTimer.stop()
            control.visible = false
        }
    }

    ZrControl {
        id: control
        objectName: "playerControl"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 25
        player: media.player
        playList: playList
        window: root
        ended: media.ended
        endedAt: media.lastDuration
        onToggleFullScreen: root.toggleFullScreen()
        onReplay: media.play(playList.currentInfo)
    }

    Item {
        id: keys
        objectName: "playerKeys"
        anchors.fill: parent
        focus: true
        Keys.onPressed: {
            switch (event.key) {
            case Qt.Key_Escape:
                if (root.visibility === Window.FullScreen || root.visibility === Window.Maximized)
                    root.showNormal()
                break
            case Qt.Key_Left:
                media.quickLeft()
                break
            case Qt.Key_Right:
                media.quickRight()
                break
            case Qt.Key_Up:
                media.setVolume(media.player.volume + 2)
                break
            case Qt.Key_Down:
                media.setVolume(media.player.volume - 2)
                break
            case Qt.Key_Return:
            case Qt.Key_Enter:
                root.toggleFullScreen()
                break
            case Qt.Key_Space:
                root.togglePlay()
                break
            default:
                return
            }
            event.accepted = true
        }
    }
}
