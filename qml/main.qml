import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import Qt.labs.platform 1.1 as Platform
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "compoments/base"
import "compoments/base/js/comm.js" as ZrJs
import "compoments/login"
import "compoments/local_login"
import "compoments/menu"

// The one top-level window: login page or main layout, the feedback widgets
// every page uses, and the tray icon. Closing only hides it where a tray can
// bring it back.
ApplicationWindow {
    id: mainWindow
    objectName: "mainWindow"
    visible: true
    width: 1000
    height: 700
    minimumWidth: 1000
    minimumHeight: 650
    color: Theme.colorWhite
    font: Theme.font
    title: zrSdk.title + "-" + zrSdk.version

    // Whether the user left the window maximised: show() would bring it back
    // in its normal size.
    property bool wasMaximized: false
    onVisibilityChanged: {
        if (visibility === Window.Maximized)
            wasMaximized = true
        else if (visibility === Window.Windowed || visibility === Window.FullScreen)
            wasMaximized = false
    }

    function showW() {
        if (wasMaximized)
            mainWindow.showMaximized()
        else if (!mainWindow.visible || mainWindow.visibility === Window.Minimized)
            mainWindow.showNormal()
        mainWindow.raise()
        mainWindow.requestActivate()
    }
    function hideW() {
        mainWindow.hide()
    }
    function closeW() {
        showW()
        zrSdk.release()
        Qt.quit()
    }
    // The forum, in the desktop's browser; where none takes it, the toast says so.
    function openForum() {
        var failed = forumOpener.open(zrSdk.bbsUrl)
        if (failed !== "")
            sg_toast.error(failed)
    }
    DesktopOpener {
        id: forumOpener
    }
    function login() {
        zrSdk.isLocalLogin = true
        showMainLayout()
    }
    // The main layout's QML (every page a device tab can show) is compiled on
    // the first login, not before the login page's first frame.
    property Component main_layout: null
    function showMainLayout() {
        if (!main_layout) {
            main_layout = Qt.createComponent("qrc:/compoments/tabbar/MainLayout.qml")
            if (main_layout.status === Component.Error)
                console.error(main_layout.errorString())
        }
        root_loader.sourceComponent = main_layout
    }
    function logout() {
        if (root_loader.item && typeof root_loader.item.closeAll === "function")
            root_loader.item.closeAll()
        root_loader.sourceComponent = login_page
        zrSdk.logout()
    }

    function fileSizeformat(size) {
        return ZrJs.bytesToSize(size)
    }
    function diskVolumeValue(used, capacity) {
        return ZrJs.bytesToSize(used) + "/" + ZrJs.bytesToSize(capacity)
    }
    function secondsValue(size) {
        return ZrJs.bytesToSize(size) + "/s"
    }
    function formatDateString(ts) {
        return ZrJs.formatDateString(typeof ts === "string" ? parseInt(ts) : ts)
    }
    function formatTimeString(ts, fmt) {
        return ZrJs.formatTimeString(typeof ts === "string" ? Number(ts) : ts, fmt)
    }
    function formatTsToProgress(s) {
        return ZrJs.formatTsToProgress(s)
    }
    function getMediaTypeName(mType) {
        return zrComm.getMediaTypeName(mType)
    }
    function getMediaTypeImg(mType) {
        return "qrc:/compoments/base/Image/fileType/type_" + getMediaTypeName(mType) + "@2x.png"
    }

    onClosing: function(close) {
        close.accepted = false
        // Only a tray (or the Dock) brings a hidden window back: without one,
        // closing ends the client rather than leave it running unseen.
        if (!systemTray.available) {
            closeW()
            return
        }
        hideW()
    }

    // The local database opens once the first frame is out: its check, then
    // the version check, run when it has (isInitDBChanged), once.
    property bool startChecked: false
    function checkStart() {
        if (startChecked || !zrSdk.isDBOpened)
            return
        startChecked = true
        if (!zrSdk.isInitDB) {
            // Why the database failed and what to do; the general advice when that is not known.
            sg_alert.showInfo(zrSdk.initDBMessage || qsTr("Quorvella init data faile"), qsTr("warning"))
            sg_alert.conform = function() { closeW() }
            return
        }
        zrSdk.getLastVesion()
    }

    Component.onCompleted: {
        Theme.adjustFontPixelSize(Screen.pixelDensity)
        checkStart()
    }

    Connections {
        target: zrSdk
        ignoreUnknownSignals: true
        function onRUpgradChange(msg, url, isForce) {
            sg_alert.show(msg, qsTr("New version"), qsTr("Update"))
            sg_alert.conform = function() {
                appUpgrade.active = true
                appUpgrade.item.show()
                zrSdk.startUpgradeDown()
            }
        }
        function onRaiseWindow() {
            showW()
        }
        function onIsInitDBChanged() {
            checkStart()
        }
        // The service signed the account out: back to the login page, saying why.
        function onRLogoutChange(code, message) {
            if (root_loader.sourceComponent === login_page)
                return
            logout()
            sg_alert.showInfo(message, qsTr("Tip"))
        }
        function onQuitWindow() {
            closeW()
        }
        function onExtraExtlinkRefused(message) {
            sg_toast.error(message)
        }
    }

    Clipboard {
        id: clipboard
    }

    TextRightMenu {
        id: textRightMenu
    }

    // The upgrade overlay is made when an upgrade is accepted: its picture
    // alone took a fifth of the work before the first frame.
    Loader {
        id: appUpgrade
        anchors.fill: parent
        z: 99
        active: false
        sourceComponent: Component {
            AppUpgrade {
                objectName: "appUpgrade"
                // Its cancel control emits the upgrader's downloadCancel().
                progess: zrUpgrader.progress || 0
                model: zrUpgrader
            }
        }
    }

    Pane {
        anchors.fill: parent
        focusPolicy: Qt.ClickFocus
    }

    Loader {
        id: root_loader
        objectName: "root_loader"
        anchors.fill: parent
        sourceComponent: login_page
    }

    Component {
        id: login_page
        LoginPage {}
    }

    LocalAcountPage {
        id: sg_local_login
    }

    // The layer of the modal dialogs made by the pages: over every page and
    // its floating notices, under the busy overlay, the alert and the toast.
    // A dialog shown last is raised above the ones already there.
    Item {
        id: sg_shades
        objectName: "shadeLayer"
        anchors.fill: parent
        z: 96
        property int raised: 0
        function raise(shade) {
            shade.z = ++raised
        }
    }

    // Made when first asked for (a device tab's local login help).
    Loader {
        id: sg_local_acount_info
        anchors.fill: parent
        active: false
        function show2() {
            active = true
            item.show2()
        }
        sourceComponent: Component {
            LocalAcountInfoView {
                onNextPage: function(isOpen) {
                    if (isOpen)
                        sg_local_login.show()
                }
            }
        }
    }

    SKLoadView {
        id: sg_load
        objectName: "sg_load"
    }

    SKAlertView {
        id: sg_alert
        objectName: "sg_alert"
    }

    SKMessage {
        id: sg_toast
        objectName: "sg_toast"
    }

    Platform.SystemTrayIcon {
        id: systemTray
        tooltip: qsTr("quorvella system tray")
        menu: Platform.Menu {
            id: trayMenu
            Platform.MenuItem {
                text: qsTr("&Show")
                onTriggered: {
                    showW()
                    trayMenu.close()
                }
            }
            Platform.MenuItem {
                text: qsTr("&Quit")
                onTriggered: {
                    closeW()
                    trayMenu.close()
                }
            }
        }
        onActivated: function(reason) {
            if (reason === Platform.SystemTrayIcon.Context)
                trayMenu.open()
            else if (reason === Platform.SystemTrayIcon.DoubleClick)
                showW()
        }
        onMessageClicked: console.log("quorvella system tray message clicked")
        // The picture is given once the tray is complete, when it reaches the
        // platform at once, and only then is the tray shown: the platform never
        // sees an empty icon. Set as a plain address: QML can take the icon
        // group's type id for one that an unloaded component had and deny it
        // is a value type, and the tray would never show.
        Component.onCompleted: {
            iconSource = "qrc:/compoments/main/Image/tab_menu/logo_" + Qt.platform.os + "@2x.png"
            show()
        }
    }
}
