import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../base"
import "../device"

// Devices that answer a scan of the local network; choosing one opens it in a
// tab of its own, where its local account signs in.
Rectangle {
    id: root
    objectName: "localDeviceListPage"
    color: Theme.backgroundColor

    readonly property alias udpModel: udpModel

    UdpDeviceListModel {
        id: udpModel
        objectName: "udpDeviceModel"
        user: zrUserMgr
        onSg_showLoading: {
            listView.visible = false
            emptyView.visible = false
            searchView.visible = true
        }
        onSg_cancelLading: searchView.visible = false
        onSg_DefaultStateChange: function(dState, message) {
            listView.visible = dState === 0
            emptyView.visible = dState !== 0
        }
        onRLoginDevice: function(value) {
            zrSdk.loginDevice(value, "", "")
        }
    }

    Component.onCompleted: udpModel.refreshData()

    Column {
        id: searchView
        objectName: "localSearchView"
        anchors.centerIn: parent
        spacing: 16
        visible: false
        SKCircleIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            visible: searchView.visible
        }
        BaseText {
            text: qsTr("Search_data_tip")
            color: Theme.textColor3
        }
    }

    Item {
        id: listView
        objectName: "localListView"
        anchors.fill: parent
        visible: false

        BaseText {
            id: title
            anchors.left: parent.left
            anchors.leftMargin: 30
            anchors.top: parent.top
            anchors.topMargin: 26
            text: qsTr("Local Network Devices")
            font.pixelSize: 18
            font.bold: true
        }
        Row {
            anchors.left: title.left
            anchors.top: title.bottom
            anchors.topMargin: 8
            spacing: 4
            BaseText {
                text: qsTr("No_matching_data_Search_again_tip")
                color: Theme.textColor3
            }
            SKLinkButton {
                objectName: "localSearchAgain"
                text: qsTr("search again")
                link_color: Theme.themeColor
                hiddenLine: true
                isButton: true
                onClicked: udpModel.refreshData()
            }
        }
        GridView {
            id: grid
            objectName: "localGridView"
            anchors.fill: parent
            anchors.topMargin: 90
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            clip: true
            model: udpModel
            cellWidth: Math.floor(width / 3)
            cellHeight: 190
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                width: grid.cellWidth
                height: grid.cellHeight
                DeviceDelegate {
                    id: cell
                    anchors.fill: parent
                    anchors.margins: 10
                    icon: $DeviceIcon
                    name: $DeviceName
                    serial: $DeviceSN
                    reachable: $DeviceOnline
                    connecting: $DeviceConnect
                    border.color: $Selected ? Theme.themeColor : Theme.lineColor
                }
                MouseArea {
                    objectName: "localDeviceCell"
                    anchors.fill: cell
                    cursorShape: $Selected ? Qt.ArrowCursor : Qt.PointingHandCursor
                    onClicked: if (!$Selected) udpModel.connectDevice(index)
                }
            }
        }
    }

    Column {
        id: emptyView
        objectName: "localEmptyView"
        anchors.centerIn: parent
        width: 360
        spacing: 14
        visible: false
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 154
            height: 120
            fillMode: Image.PreserveAspectFit
            source: "qrc:/compoments/base/Image/default/default_normal@2x.png"
        }
        BaseText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("No_search_data_tip")
            font.pixelSize: 15
        }
        BaseText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("No_search_data_info")
            color: Theme.textColor3
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
        }
        SKButton {
            objectName: "localSearchButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Search Again")
            onClicked: udpModel.refreshData()
        }
    }
}
