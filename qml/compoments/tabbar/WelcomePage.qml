import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "../base"
import "../device"
import "../extlink"
import "../local_login"
import "../main"
import "../main/View"
import "../navigation"

// The home tab: the navigation column on the left, the chosen page on the right,
// and the shared overlays of everything shown here.
Item {
    id: welcomePage
    objectName: "welcomePage"

    readonly property alias rightPanel: rightPanel
    readonly property alias leftPanel: leftPanel

    function showDevices() {
        leftPanel.tab_select(1)
        rightPanel.sourceComponent = deviceGrid
    }
    // The account has no device: its entry stays selected over the no-device page.
    function showNoDevice() {
        leftPanel.tab_select(1)
        rightPanel.sourceComponent = noDevicePage
    }
    function showLocal() {
        leftPanel.tab_select(2)
        rightPanel.sourceComponent = deviceLocalPage
    }
    function showExtlink() {
        leftPanel.tab_select(3)
        rightPanel.sourceComponent = extlinkPage
    }

    LeftPanel {
        id: leftPanel
        width: 60
        height: parent.height
        onDevicesClicked: showDevices()
        onLocalClicked: showLocal()
        onExtlinkClicked: {
            showExtlink()
            zrSdk.clearNewTip(NewTipsModel.WelcomeMenuExtlink)
        }
    }

    Loader {
        id: rightPanel
        objectName: "rightPanel"
        anchors.left: leftPanel.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        // Chosen once the page is complete (below): a page made here first
        // would only be thrown away.
    }

    Component {
        id: noDevicePage
        NoDevicePage {}
    }
    Component {
        id: deviceGrid
        DeviceGrid {}
    }
    Component {
        id: extlinkPage
        ExtlinkPage {}
    }
    Component {
        id: deviceLocalPage
        DeviceLocalPage {}
    }

    // Kept for the navigation, which resets its target. The home tab uploads
    // nothing: it declares no upload functions, so the area takes no drop and
    // shows no overlay.
    SKDragDrop {
        id: sg_drop_view
        anchors.fill: parent
    }

    SettingsDialog {
        id: sg_settingsDlg
    }

    // Made the first time they are needed, not with the page.
    LazyDownFolderView {
        id: sg_downFolder
    }
    LazyVideoPlayer {
        id: sg_vplayer
    }
    LazyPicturePreview {
        id: sg_ppw
    }

    DocDownView {
        id: sg_doc
        zr: zrSdk
        down: zrSingleDown
    }

    Connections {
        target: zrSdk
        function onExtraExtlinkChanged() {
            if (!zrSdk.extraExtlink.shareId)
                return
            showExtlink()
            if (rightPanel.item && typeof rightPanel.item.switchExtlinkAdd === "function")
                rightPanel.item.switchExtlinkAdd()
        }
    }

    Component.onCompleted: {
        if (zrSdk.extraExtlink.shareId)
            showExtlink()
        else if (zrSdk.isLocalLogin)
            showLocal()
        else
            showDevices()
    }
}
