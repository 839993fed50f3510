import QtQuick 2.15
import QtQuick.Window 2.15
import Zandoril.Theme 1.0
import "../../base"

// The picture viewer's tool bar: zoom, turn, full screen, download, the strip
// toggle and the original picture.
Rectangle {
    id: root
    width: tools.width + 2 * Theme.spacing
    height: Theme.btnImgSize + 2 * Theme.spacing
    radius: height / 2
    color: Theme.colorGray

    property var model: null
    property var window: null
    property bool stripShown: true
    readonly property bool isFullScreen: window !== null && window.visibility === Window.FullScreen

    signal zoomIn()
    signal zoomOut()
    signal revolve()
    signal toggleFullScreen()
    signal download()
    signal toggleStrip()

    Row {
        id: tools
        anchors.centerIn: parent
        spacing: 14

        SKIconButton {
            objectName: "playButton"
            visible: false
            icon_url: "qrc:/compoments/media/Image/play@2x.png"
        }
        SKIconButton {
            objectName: "zoomInButton"
            tip_text: qsTr("Zoom In")
            icon_url: "qrc:/compoments/media/Image/zoom_in@2x.png"
            onClicked: root.zoomIn()
        }
        SKIconButton {
            objectName: "zoomOutButton"
            tip_text: qsTr("Zoom Out")
            icon_url: "qrc:/compoments/media/Image/zoom_out@2x.png"
            onClicked: root.zoomOut()
        }
        SKIconButton {
            objectName: "revolveButton"
            tip_text: qsTr("Revolve")
            icon_url: "qrc:/compoments/media/Image/rotate@2x.png"
            onClicked: root.revolve()
        }
        SKIconButton {
            objectName: "fullScreenButton"
            tip_text: root.isFullScreen ? qsTr("Exit Full Screen") : qsTr("Full Screen")
            icon_url: root.isFullScreen ? "qrc:/compoments/media/Image/fullscreen_exit@2x.png"
                                        : "qrc:/compoments/media/Image/fullscreen@2x.png"
            onClicked: root.toggleFullScreen()
        }
        SKIconButton {
            objectName: "downloadButton"
            visible: root.model !== null && root.model.needDownload
            tip_text: qsTr("Down File")
            icon_url: "qrc:/compoments/media/Image/download@2x.png"
            onClicked: root.download()
        }
        SKIconButton {
            objectName: "stripButton"
            checked: root.stripShown
            icon_url: "qrc:/compoments/media/Image/strip@2x.png"
            onClicked: root.toggleStrip()
        }
        PicButton {
            objectName: "originalButton"
            anchors.verticalCenter: parent.verticalCenter
            text: root.model !== null && root.model.isOriginal ? qsTr("Has_original") : qsTr("Quick_original")
            enabled: root.model !== null && !root.model.isOriginal
            onClicked: root.model.quickOriginal()
        }
    }
}
