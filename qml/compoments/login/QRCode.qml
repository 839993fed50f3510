import QtQuick 2.15
import Zandoril.Model 1.0
import Zandoril.PaintItem 1.0
import Zandoril.Theme 1.0
import "../base"

// The login QR code and its state loop: a new code is drawn, then its state is
// asked at a fixed interval until the phone confirms, cancels or the code ends.
Item {
    id: root
    objectName: "qrCodeView"

    property var model
    // Pause between two state requests: the loop never spins on quick answers.
    property int pollInterval: 1000
    property bool hasPicture: false
    property bool loading: false
    readonly property alias scanOkVisible: scanOk.visible
    readonly property alias scanTimeoutVisible: scanTimeout.visible
    readonly property alias scanTimeoutText: scanTimeout.stateText

    function load() {
        if (hasPicture || loading)
            return
        refresh()
    }

    function refresh() {
        pollTimer.stop()
        scanOk.visible = false
        scanTimeout.visible = false
        hasPicture = false
        loading = true
        model.getAppLoginQRCode()
    }

    function askAgain() {
        pollTimer.restart()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colorWhite
        border.color: Theme.lineColor
        border.width: 1
    }

    PaintItem {
        id: qrImg
        objectName: "qrImage"
        anchors.fill: parent
        anchors.margins: 8
        visible: root.hasPicture
    }

    SKCircleIndicator {
        objectName: "qrLoading"
        anchors.centerIn: parent
        width: 36
        height: 36
        visible: root.loading
    }

    SKIconButton {
        objectName: "qrRefreshButton"
        anchors.centerIn: parent
        width: 40
        height: 40
        icon_width: 28
        icon_height: 28
        visible: !root.hasPicture && !root.loading
        icon_url: "qrc:/compoments/login/images/img_refresh.png"
        onClicked: root.refresh()
    }

    ScanOKView {
        id: scanOk
        anchors.fill: parent
        visible: false
        onRefresh: root.refresh()
    }

    ScanTimeoutView {
        id: scanTimeout
        anchors.fill: parent
        visible: false
        onRefresh: root.refresh()
    }

    Timer {
        id: pollTimer
        interval: root.pollInterval
        repeat: false
        onTriggered: root.model.getAppLoginState()
    }

    Connections {
        target: root.model
        function onRGetAppLoginQRCode(code, message, image) {
            root.loading = false
            if (code !== 1) {
                sg_toast.error(message)
                return
            }
            qrImg.img = image
            root.hasPicture = true
            root.model.getAppLoginState()
        }
        function onRGetAppLoginState(code, message, state) {
            if (state === UserModel.WaitConfirm) {
                scanTimeout.visible = false
                scanOk.visible = true
                root.askAgain()
            } else if (state === UserModel.Invalid || state === UserModel.UserCancel) {
                scanOk.visible = false
                scanTimeout.stateText = state === UserModel.Invalid ? qsTr("Code Invalid") : qsTr("User Cancel")
                scanTimeout.visible = true
            } else {
                scanOk.visible = false
                scanTimeout.visible = false
                root.askAgain()
            }
        }
    }
}
