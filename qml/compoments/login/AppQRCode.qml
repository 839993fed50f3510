import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// The QR-code panel: scanned by the phone application to sign in.
Item {
    id: root
    objectName: "appQrPanel"
    height: column.height

    property var model
    property alias pollInterval: qrView.pollInterval
    readonly property alias qrView: qrView

    onVisibleChanged: if (visible) qrView.load()
    Component.onCompleted: if (visible) qrView.load()

    Column {
        id: column
        width: parent.width
        spacing: 14

        BaseText {
            width: parent.width
            text: qsTr("login_app_scan_code_tip")
            color: Theme.textColor3
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
        }
        QRCode {
            id: qrView
            anchors.horizontalCenter: parent.horizontalCenter
            width: 180
            height: 180
            model: root.model
        }
        BaseText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("login_scan_code_ask_tip1")
            color: Theme.textColor
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
        }
        BaseText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("login_scan_code_ask_tip2")
            color: Theme.textColor3
            font.pixelSize: Theme.fontPixelSmall
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
        }
    }
}
