import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../base"

// The signed-in account's devices, reachable ones first; a double click opens a
// device in its tab.
Rectangle {
    id: root
    objectName: "deviceGrid"
    color: Theme.backgroundColor

    readonly property alias deviceModel: deviceModel
    readonly property alias grid: grid

    DeviceListModel {
        id: deviceModel
        user: zrUserMgr
    }

    Component.onCompleted: deviceModel.loadData()

    BaseText {
        id: title
        anchors.left: parent.left
        anchors.leftMargin: 30
        anchors.top: parent.top
        anchors.topMargin: 26
        text: qsTr("current device list")
        font.pixelSize: 18
        font.bold: true
    }
    SKLinkButton {
        objectName: "searchAgain"
        anchors.left: title.left
        anchors.top: title.bottom
        anchors.topMargin: 8
        text: qsTr("device_info_and_Search_again_tip")
        link_color: Theme.themeColor
        hiddenLine: true
        isButton: true
        onClicked: deviceModel.refreshData()
    }

    GridView {
        id: grid
        objectName: "deviceGridView"
        anchors.fill: parent
        anchors.topMargin: 90
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        clip: true
        model: deviceModel
        cellWidth: Math.floor(width / 3)
        cellHeight: 190
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            width: grid.cellWidth
            height: grid.cellHeight
            DeviceDelegate {
                anchors.fill: parent
                anchors.margins: 10
                icon: $DeviceIcon
                name: $DeviceName
                serial: $DeviceSN
                reachable: $DeviceOnline
                connecting: $DeviceConnect
                onOpen: deviceModel.connectDevice(index)
            }
        }
    }

    Connections {
        target: deviceModel
        function onRConnectState(code, message) {
            if (code !== 1)
                sg_toast.error(message)
        }
        function onRNoDevice() {
            // The page this grid sits in replaces it: not from inside its own signal.
            Qt.callLater(function() { welcomePage.showNoDevice() })
        }
        function onSg_notifyStatus(code, message, level) {
            if (level === 1)
                sg_toast.success(message)
            else if (level === 2)
                sg_toast.error(message)
            else
                sg_toast.info(message)
        }
    }
}
