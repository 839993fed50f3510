import QtQuick 2.15
import QtQuick.Window 2.15
import Zandoril.Core 1.0
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../../base"

// The picture viewer: the selected picture over the whole window, buttons and
// keys to page through the list, the tool bar and a strip of thumbnails.
Window {
    id: root
    objectName: "picturePreview"
    title: qsTr("Pictrue Preview")
    color: Theme.colorBlack
    width: 980
    height: 670
    minimumWidth: 640
    minimumHeight: 480
    visible: false

    readonly property alias listModel: previewModel
    readonly property alias photo: photo
    readonly property alias tool: tool
    readonly property alias strip: strip
    readonly property alias loading: loading
    readonly property alias toast: toast
    property int stripHeight: 100
    // The window it opens over, inside the screen that shows that one.
    property var over: transientParent

    function open(model) {
        if (visible)
            close()
        placer.place(root, over, 640, 480)
        previewModel.reset()
        previewModel.zr = model
        previewModel.currentInfo = model.get(-1)
        tool.visible = true
        showNormal()
        placer.place(root, over, 980, 670)
        keys.forceActiveFocus()
    }
    function move(step) {
        previewModel.currentSelected = previewModel.currentSelected + step
    }
    function toggleFullScreen() {
        if (visibility === Window.FullScreen)
            showNormal()
        else
            showFullScreen()
    }
    function showToastInfo(level, message) {
        if (level === 1)
            toast.success(message)
        else if (level === 2)
            toast.error(message)
        else
            toast.info(message)
    }

    onVisibleChanged: {
        if (!visible) {
            photo.setDefault()
            previewModel.reset()
        }
    }

    WindowPlacer {
        id: placer
    }

    PreviewListModel {
        id: previewModel
        onMediumChanged: {
            loading.dissmis()
            photo.setSource(url)
        }
        onRestDefultImg: photo.setDefault()
        onShowLoading: {
            if (!loading.isShow)
                loading.show()
        }
        onCancelLading: loading.dissmis()
        onNotifyStatus: root.showToastInfo(level, message)
        onCurrentSelectedChanged: {
            var i = previewModel.currentSelected
            stripList.currentIndex = i
            stripList.positionViewAtIndex(i, i <= 5 ? ListView.Contain : ListView.Center)
        }
    }

    SKPhotoPreview {
        id: photo
        objectName: "photo"
        anchors.fill: parent
        color: Theme.colorBlack
        onClicked: {
            tool.visible = !tool.visible
            strip.visible = tool.visible && root.stripHeight !== 0
        }
    }

    PicRoundButton {
        objectName: "previousPicture"
        anchors.left: parent.left
        anchors.leftMargin: 44
        anchors.verticalCenter: parent.verticalCenter
        icon: "qrc:/compoments/media/Image/arrow_left@2x.png"
        onClicked: root.move(-1)
    }
    PicRoundButton {
        objectName: "nextPicture"
        anchors.right: parent.right
        anchors.rightMargin: 44
        anchors.verticalCenter: parent.verticalCenter
        icon: "qrc:/compoments/media/Image/arrow_right@2x.png"
        onClicked: root.move(1)
    }

    PictureTool {
        id: tool
        objectName: "pictureTool"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: strip.visible ? strip.top : parent.bottom
        anchors.bottomMargin: Theme.spacing
        model: previewModel
        window: root
        stripShown: root.stripHeight !== 0
        // Zoom In enlarges and Zoom Out shrinks, by a tenth each press.
        onZoomIn: photo.setScale(1.1)
        onZoomOut: photo.setScale(0.9)
        onRevolve: photo.setRotation(-90)
        onToggleFullScreen: root.toggleFullScreen()
        onToggleStrip: {
            root.stripHeight = root.stripHeight === 0 ? 100 : 0
            strip.visible = root.stripHeight !== 0
        }
        onDownload: {
            downFolder.accepted = function(path) {
                previewModel.download(path)
            }
            downFolder.show()
        }
    }

    Rectangle {
        id: strip
        objectName: "pictureStrip"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.stripHeight
        color: Theme.colorGray

        ListView {
            id: stripList
            objectName: "stripList"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: Theme.spacing
            anchors.rightMargin: Theme.spacing
            anchors.verticalCenter: parent.verticalCenter
            height: 75
            spacing: 10
            orientation: ListView.Horizontal
            clip: true
            model: previewModel
            delegate: Rectangle {
                id: cell
                width: 74
                height: 74
                color: Theme.colorBlack
                readonly property bool selected: index === previewModel.currentSelected
                border.width: selected || cellMouse.containsMouse ? 8 : 1
                border.color: selected ? Theme.normalblue : cellMouse.containsMouse ? Theme.noticeText : Theme.colorBlack
                Image {
                    anchors.fill: parent
                    anchors.margins: cell.border.width
                    source: model.filePictureThumbUrl
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    clip: true
                }
                MouseArea {
                    id: cellMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: previewModel.currentSelected = index
                }
            }
        }
    }

    Item {
        id: keys
        anchors.fill: parent
        focus: true
        Keys.onPressed: {
            if (event.key === Qt.Key_Left)
                root.move(-1)
            else if (event.key === Qt.Key_Right)
                root.move(1)
            else if (event.key === Qt.Key_Escape
                     && (root.visibility === Window.FullScreen || root.visibility === Window.Maximized))
                root.showNormal()
            // From the normal window Escape leaves the viewer, as a dialog would.
            else if (event.key === Qt.Key_Escape)
                root.close()
            else
                return
            event.accepted = true
        }
    }

    SKLoadView {
        id: loading
        objectName: "pictureLoading"
        color: Theme.transparent
    }

    SKMessage {
        id: toast
        objectName: "pictureToast"
    }

    SKDownFolderView {
        id: downFolder
        downPath: zrSdk.savePath
        onSetSavePath: function(path, checked) {
            zrSdk.setSavePath(path, checked)
        }
    }
}
