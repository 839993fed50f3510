import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.PaintItem 1.0
import Zandoril.Theme 1.0
import "../base"

// The device management panel: details, share QR code and basic information,
// and the owner's actions (rename, reboot and wait for the device, security
// code, unbind or leave).
Rectangle {
    id: root
    objectName: "deviceInfoPanel"
    color: Theme.colorWhite

    readonly property alias model: manager
    readonly property var info: manager.deviceInfo ? manager.deviceInfo : ({})
    readonly property bool isOwner: info.devicePermission > 0
    // The reboot wait: the first check after firstCheckMs, then every nextCheckMs
    // after a negative answer, at most maxChecks answers.
    property int firstCheckMs: 60000
    property int nextCheckMs: 5000
    property int maxChecks: 5
    property int checkCount: 0
    // Shown until the device's own QR text arrives.
    readonly property string placeholderQr: "https://www.zandoril.net/app"

    DeviceMangerModel {
        id: manager
        objectName: "deviceManager"
        zr: typeof zrTab !== "undefined" ? zrTab : null
        user: zrTab.zrUserMgr
        onSg_showLoading: sg_load.show()
        onSg_cancelLading: sg_load.dissmis()
        onSg_notifyStatus: function(code, message, level) {
            if (level === 1)
                sg_toast.success(message)
            else if (level === 2)
                sg_toast.error(message)
            else
                sg_toast.info(message)
        }
        onRDeviceQrcode: function(url) { qrImage.text = url ? url : root.placeholderQr }
        onRReboot: {
            root.checkCount = 0
            rebootTimer.interval = root.firstCheckMs
            rebootTimer.restart()
        }
        onRIsOnline: function(code, message) {
            // The answer first: a device back in time ends the wait as complete.
            if (code === 1) {
                sg_load.dissmis()
                sg_alert.showInfo(qsTr("Reboot complete"), qsTr("Tip"))
            } else if (root.checkCount >= root.maxChecks) {
                sg_load.dissmis()
                sg_alert.showInfo(qsTr("Device is reboot, please waitting"), qsTr("Tip"))
            } else {
                rebootTimer.interval = root.nextCheckMs
                rebootTimer.restart()
            }
        }
        onRUnBindDevice: {
            sg_alert.showInfo(qsTr("Device unbind success"), qsTr("Tip"))
            sg_alert.conform = function() { zrSdk.resetDeviceInfo() }
        }
    }

    Timer {
        id: rebootTimer
        objectName: "rebootTimer"
        repeat: false
        onTriggered: {
            manager.checkIsOnline()
            root.checkCount += 1
        }
    }

    Component.onCompleted: {
        manager.getShareQrCode()
        manager.getDeviceDtail()
    }

    function unbind() {
        if (isOwner && !info.hasOperateCode) {
            sg_alert.show(qsTr("Device set safe code tip"), qsTr("Tip"))
            sg_alert.conform = function() {
                sg_safeCodeView.setSafeCode = function(code) { manager.setSafeCode(code) }
                sg_safeCodeView.show(0, "")
            }
        } else if (isOwner) {
            sg_alert.show(qsTr("Device unbind alert tip"), qsTr("Unbind device"))
            sg_alert.conform = function() {
                sg_safeCodeView.checkSafeCode = function(code) { manager.unBindDevice(code) }
                sg_safeCodeView.show(2, qsTr("Unbind device"))
            }
        } else {
            sg_alert.show(qsTr("Device unbind alert tip2"), qsTr("Unbind device"))
            sg_alert.conform = function() { manager.unBindUserDevice(false) }
        }
    }
    function restart() {
        sg_alert.show(qsTr("Are you sure reboot devices?"), qsTr("Tip"))
        sg_alert.conform = function() { manager.reboot() }
    }
    function safeCode() {
        if (info.hasOperateCode) {
            sg_safeCodeView.modifySafeCode = function(oldCode, newCode) { manager.modifySafeCode(oldCode, newCode) }
            sg_safeCodeView.show(1, "")
        } else {
            sg_safeCodeView.setSafeCode = function(code) { manager.setSafeCode(code) }
            sg_safeCodeView.show(0, "")
        }
    }
    function startRename() {
        if (zrSdk.isLocalLogin) {
            sg_toast.info(qsTr("Local_login_the_funciton_not_working"))
            return
        }
        nameEdit.text = info.deviceName
        nameEdit.visible = true
        nameEdit.forceActiveFocus()
        nameEdit.selectAll()
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: 24
        contentHeight: content.height
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: parent.width
            spacing: 18

            BaseText {
                text: qsTr("Device_detail")
                font.pixelSize: 16
                font.bold: true
            }
            Row {
                width: parent.width
                spacing: 24
                Image {
                    width: 90
                    height: 108
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:/compoments/base/Image/device/"
                            + ["device_big", "device_one", "device_two", "device_three"][Math.max(0, Math.min(3, root.info.deviceType || 0))]
                            + "@2x.png"
                }
                Column {
                    width: parent.width - 90 - 130 - 48
                    spacing: 10
                    Row {
                        spacing: 8
                        height: 28
                        BaseText {
                            objectName: "deviceNameText"
                            visible: !nameEdit.visible
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.info.deviceName || ""
                            font.pixelSize: 18
                            font.bold: true
                        }
                        BaseField {
                            id: nameEdit
                            objectName: "deviceNameEdit"
                            visible: false
                            width: 200
                            height: 28
                            maximumLength: 20
                            onEditingFinished: {
                                if (!activeFocus)
                                    return
                                visible = false
                                if (text.length > 0)
                                    manager.setDeviceName(text)
                            }
                            onActiveFocusChanged: if (!activeFocus) visible = false
                        }
                        SKIconButton {
                            objectName: "renameButton"
                            visible: root.isOwner && !nameEdit.visible
                            width: 24
                            height: 24
                            icon_width: 16
                            icon_height: 16
                            anchors.verticalCenter: parent.verticalCenter
                            icon_url: "qrc:/compoments/device/images/edit@2x.png"
                            onClicked: root.startRename()
                        }
                    }
                    DeviceProgress {
                        width: parent.width
                        pval: root.info.pval || 0
                        pval2: root.info.pval2 || 0
                    }
                    BaseText {
                        text: root.info.progressSize || ""
                        color: Theme.textColor3
                    }
                    SKLinkButton {
                        text: qsTr("Get_more")
                        link_color: Theme.themeColor
                        hiddenLine: true
                        webUrl: "https://www.zandoril.net/"
                    }
                }
                SKQRCodeImg {
                    id: qrImage
                    objectName: "deviceQrImage"
                    width: 130
                    height: 130
                    text: root.placeholderQr
                }
            }
            Flow {
                width: parent.width
                spacing: 12
                SKButton {
                    objectName: "unbindButton"
                    text: qsTr("btn_unBind")
                    isWhite: true
                    onClicked: root.unbind()
                }
                SKButton {
                    objectName: "restartButton"
                    visible: !manager.isJXP && root.isOwner
                    text: qsTr("btn_restart")
                    isWhite: true
                    onClicked: root.restart()
                }
                SKButton {
                    objectName: "safeCodeButton"
                    visible: !manager.isJXP && root.isOwner
                    text: root.info.hasOperateCode ? qsTr("btn_safe_code") : qsTr("btn_set_safe_code")
                    isWhite: true
                    onClicked: root.safeCode()
                }
            }
            DeviceBaseView {
                width: parent.width
                info: root.info
            }
        }
    }
}
