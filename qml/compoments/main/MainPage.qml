import QtQuick 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../base"
import "../device"
import "../extlink/Alert"
import "../local_login"
import "../transfer"
import "../share" as Share
import "View"
import "js/devicepages.js" as DevicePages

// The page of one opened device: it owns the device's session (zrTab), which
// every page shown inside it reads, and switches between the device's pages.
Rectangle {
    id: mainPage
    objectName: "mainPage"
    color: Theme.backgroundColor

    property alias deviceInfo: zrTab.deviceInfo
    property alias isLocalLogin: zrTab.isLocalLogin
    readonly property alias session: zrTab
    readonly property alias leftPanel: leftPanel
    readonly property alias rightPanel: rightPanel
    readonly property alias usbTimer: usbTimer
    // The name of the page shown on the right ("" while the device connects).
    property string currentPage: ""
    // The page on screen: files dropped on the tab go to the folder it shows.
    readonly property var shownPage: currentPage === "HomePage" ? homePanel.item : rightPanel.item
    // The kind (diskType) of a public group's folder.
    readonly property int groupFolderKind: 3

    ZandorilTab {
        id: zrTab
        zr: zrSdk
    }
    // The device's disks, outside storages and Samba shares, shared by its file pages.
    DiskListModel {
        id: sg_diskModel
        zr: zrTab.zrDevice
        operType: 1
    }
    DiskListModel {
        id: sg_usbModel
        zr: zrTab.zrDevice
        operType: 2
    }
    DiskListModel {
        id: sg_smbModel
        zr: zrTab.zrDevice
        operType: 3
    }

    // Connects, or asks for the local account the tab was opened with.
    function tryAgain() {
        if (zrTab.isLocalLogin)
            openLocalLogin(zrTab.deviceInfo)
        else
            zrTab.init()
    }
    function openLocalLogin(device) {
        sg_local_login.device = device
        sg_local_login.show()
    }

    // Shows a page of the device by name; one not in this version yet shows
    // the "coming soon" page under the given title.
    function showPage(name, title) {
        currentPage = name
        var url = DevicePages.url(name)
        if (name === "HomePage") {
            // The home page is kept while other tabs show: back on it, the
            // user finds the folder they left.
            rightPanel.sourceComponent = undefined
            if (!homePanel.item)
                homePanel.setSource(url)
            return
        }
        if (url !== "")
            rightPanel.setSource(url)
        else
            rightPanel.setSource("qrc:/compoments/main/View/ComingPage.qml", { "title": title })
    }
    function selectTab(index) {
        leftPanel.tab_select(index)
    }
    function showHome() {
        selectTab(1)
        showPage("HomePage", qsTr("m_home"))
        zrTab.getDeviceInfo()
    }
    // A new connection starts the home page afresh.
    function reloadHome() {
        homePanel.source = ""
        resetDiskLists()
        showHome()
    }
    function showShare() {
        selectTab(2)
        // The disk lists stay: the home page kept behind the tab shows them.
        showPage("SharePage", qsTr("m_share"))
        zrTab.getDeviceInfo()
    }
    function showPublic() {
        selectTab(3)
        showPage("PubGroupPage", qsTr("m_public"))
    }
    function showTransfer() {
        selectTab(4)
        showPage("TransferPage", qsTr("m_transfer"))
    }
    function showDeviceManager() {
        selectTab(0)
        showPage("DevicePage", qsTr("Device Manager"))
    }
    // The disk lists of the device, its USB disks and its Samba shares are
    // emptied when their pages are chosen again.
    function resetDiskList(name) {
        if (name === "usb")
            sg_usbModel.reset()
        else if (name === "samba")
            sg_smbModel.reset()
        else
            sg_diskModel.reset()
    }
    function resetDiskLists() {
        resetDiskList("disk")
        resetDiskList("usb")
        resetDiskList("samba")
    }

    // Files dropped outside a folder go to the destination the user picks
    // (its root first: the disk or group of the page they came from, when
    // given); into a shown folder, straight to the upload queue.
    function sg_uploadFiles(urls, shown) {
        sg_folder.show(qsTr("Storage To:"), 0, [], shown, function(folder) { zrTab.addUploadFiles(folder, urls) })
    }
    function sg_uploadFiles2(folder, urls) {
        // A group's files follow the group's right; anywhere else a user who
        // may not upload to the device is told so, and nothing is sent.
        if (Number(folder.diskType) !== groupFolderKind && zrTab.noUploadPower) {
            zrTab.showNoUploadAlertView()
            return
        }
        zrTab.addUploadFiles(folder, urls)
    }
    // The upload buttons of the device's pages: files or one folder from the
    // computer, then the destination on the device: the folder the page shows
    // when it is inside a disk (as for a drop there), else the one the user
    // picks, starting at the disk or group the page shows.
    function sg_chooseUploads(isFolder) {
        var shown = sg_drop_view.jsonFolder
        var inFolder = !sg_drop_view.isRoot(shown) && shown.fid !== undefined && Number(shown.fid) !== 0
        sg_fileDialog.target = inFolder ? shown : undefined
        sg_fileDialog.shown = inFolder ? undefined : shown
        sg_fileDialog.selectFolder = isFolder
        sg_fileDialog.selectMultiple = !isFolder
        sg_fileDialog.show()
    }

    DeviceLeftPanel {
        id: leftPanel
        width: 60
        height: parent.height
        tab: zrTab
        onHomeClicked: showHome()
        onShareClicked: showShare()
        onPublicClicked: showPublic()
        onTransferClicked: showTransfer()
        onDeviceClicked: deviceMenu.open()
    }

    Loader {
        id: rightPanel
        objectName: "deviceRightPanel"
        anchors.left: leftPanel.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        visible: mainPage.currentPage !== "HomePage"
        sourceComponent: reconnectView
    }
    Loader {
        id: homePanel
        objectName: "deviceHomePanel"
        anchors.fill: rightPanel
        visible: mainPage.currentPage === "HomePage"
    }

    Component {
        id: reconnectView
        ReconnectView {
            onTryAgain: mainPage.tryAgain()
        }
    }

    DeviceRightMenuView {
        id: deviceMenu
        x: leftPanel.width + 4
        y: mainPage.height - height - 12
        device: zrTab.deviceInfo
        netState: zrTab.netState
        onBbsClicked: mainWindow.openForum()
        onManagerClicked: showDeviceManager()
    }

    Rectangle {
        id: wakeNotice
        objectName: "wakeNotice"
        visible: false
        anchors.horizontalCenter: rightPanel.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 12
        width: wakeText.implicitWidth + 32
        height: 30
        radius: 15
        color: Theme.tipBackgroundColor
        z: 98
        Text {
            id: wakeText
            anchors.centerIn: parent
            text: qsTr("Wake up device...")
            color: Theme.tipTextColor
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }

    SKDragDrop {
        id: sg_drop_view
        anchors.fill: rightPanel
        page: mainPage.shownPage
    }

    // The destination-folder picker of every page inside the device.
    SKFolderView {
        id: sg_folder
    }
    SKFileChooser {
        id: sg_fileDialog
        objectName: "uploadChooser"
        title: selectFolder ? qsTr("Select Folder") : qsTr("Select File")
        startFolder: shortcuts.desktop
        // The folder shown when the chooser opened: the page may have moved on.
        // target: where the files go; else shown: where the picker starts.
        property var target: undefined
        property var shown: undefined
        onChosen: function(urls) {
            if (target === undefined)
                sg_uploadFiles(urls, shown)
            else
                sg_uploadFiles2(target, urls)
        }
    }

    // The copies the device runs: a notice while they run, and the failed ones.
    FileCopyView {
        id: sg_copyView
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        // Above the lists' count bar and the selection tool bar that floats
        // over it, whose buttons it would cover.
        anchors.bottomMargin: Theme.statusBarHeight + Theme.floatingBarGap + Theme.floatingBarHeight + 10
        z: 97
        zr: zrTab.zrDevice
        openFailList: function() { sg_copyFail.show() }
    }
    CopyFileFailListAlert {
        id: sg_copyFail
        zr: zrTab.zrDevice
    }

    // This device's busy overlay, over its page only (it stands in for the
    // window's own for every page of the tab): a device still connecting in a
    // tab behind does not cover the home tab with a second spinner.
    SKLoadView {
        id: sg_load
        objectName: "deviceLoading"
    }

    // The download-folder chooser of the file pages and the viewers, made the
    // first time they are needed, not with every device tab.
    LazyDownFolderView {
        id: sg_downFolder
    }
    // Every page of the device plays through this player, streaming from the
    // device this page holds.
    LazyVideoPlayer {
        id: sg_vplayer
        zrTab: mainPage.session
    }
    LazyPicturePreview {
        id: sg_ppw
    }

    CreateExtlinkAlert { id: alert_create_extlink }

    // The dialogs the device's pages open by id: the security code, the member
    // picker of the user groups and the name dialog of every page.
    SafeCodeAlertView { id: sg_safeCodeView }
    GroupUserAlertView { id: sg_groupView }
    RenameUserAlertView { id: sg_renameView }

    // Whom the file pages share a selection with.
    Share.ShareFileAlertView { id: sg_shareFileView }

    DocDownView {
        id: sg_doc
        zr: zrTab
        down: zrTab.zrSingleDown
    }

    // The local-account login of this device, over the device's page only.
    LocalLoginAerltView {
        id: sg_local_login
        z: 100
        windowModal: false
    }

    Timer {
        id: usbTimer
        interval: 10000
        repeat: true
        onTriggered: zrTab.getUsbState()
    }

    Connections {
        target: zrTab
        function onSg_showLoading() {
            sg_load.show()
        }
        function onSg_cancelLading() {
            sg_load.dissmis()
        }
        function onSg_notifyStatus(code, message, level) {
            if (level === 0)
                sg_toast.info(message)
            else if (level === 1)
                sg_toast.success(message)
            else
                sg_toast.error(message)
            sg_ppw.showToastInfo(level, message)
        }
        function onSg_wakupNotify(isShow) {
            wakeNotice.visible = isShow
        }
        function onNetStateChanged() {
            if (zrTab.netState <= 0)
                sg_vplayer.stop()
        }
        function onRConnectState(code, message, isTry) {
            if (code !== 1)
                return
            sg_copyView.start()
            if (!isTry) {
                if (zrTab.hiddenHome)
                    showShare()
                else
                    reloadHome()
            }
            usbTimer.restart()
        }
        function onHiddenHomeChanged() {
            if (!zrTab.hiddenHome)
                return
            showShare()
            usbTimer.restart()
        }
        function onRUploadAskTip(isUp) {
            sg_alert.show(isUp ? qsTr("Ask_upload_tip_upload") : qsTr("Ask_upload_tip_finish"))
            sg_alert.conform = function() { zrTab.goUploadFiles() }
        }
        function onRNoUploadAlertTip(limitSize) {
            sg_alert.showInfo(limitSize > 0 ? qsTr("No_storage_upload_tip%1").arg(limitSize)
                                            : qsTr("No_upload_power_tip"))
        }
        function onSg_deviceConnectFail() {
            usbTimer.stop()
            sg_alert.show(qsTr("The device is disconnected. Whether to reconnect the device"), qsTr("Tip"),
                          qsTr("Reconnect"))
            sg_alert.conform = function() {
                usbTimer.restart()
                zrTab.tryConnect()
            }
        }
        function onRTokenLoginDeviceFaile(value) {
            usbTimer.stop()
            sg_alert.show(qsTr("Check network or login local account"), qsTr("No network is connected"),
                          qsTr("Local account login"))
            sg_alert.conform = function() { openLocalLogin(value) }
        }
        function onRTokenExpire(value) {
            usbTimer.stop()
            if (sg_local_login.visible)
                return
            var deviceId = value.deviceId
            sg_alert.show(qsTr("Login token expire, try again the login"), qsTr("Tip"), qsTr("Local account login"))
            sg_alert.conform = function() { openLocalLogin(value) }
            sg_alert.cancel = function() {
                if (typeof mainLayout !== "undefined")
                    mainLayout.closePage(deviceId)
            }
        }
        function onRLogoutChange(code, message) {
            usbTimer.stop()
            sg_alert.showInfo(message, qsTr("Tip"))
            sg_alert.conform = function() { mainWindow.logout() }
        }
    }

    Component.onCompleted: tryAgain()
    Component.onDestruction: usbTimer.stop()
}
