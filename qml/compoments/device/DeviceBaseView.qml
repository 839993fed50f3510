import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// The basic information card of a device, filled from the panel's map.
Column {
    id: root
    spacing: 0
    property var info: ({})

    function field(key) {
        return root.info && root.info[key] !== undefined ? String(root.info[key]) : ""
    }

    BaseText {
        height: 36
        verticalAlignment: Text.AlignVCenter
        text: qsTr("Device_info")
        font.pixelSize: 15
        font.bold: true
    }
    DeviceUserView {
        width: parent.width
        headUrl: root.field("headUrl")
        userName: root.field("userName")
        userSize: root.field("userSize")
    }
    DataLineText { width: parent.width; title: qsTr("device_color"); value: root.field("deviceColor") }
    DataLineText { width: parent.width; title: qsTr("device_size"); value: root.field("deviceSize") }
    DataLineText { width: parent.width; title: qsTr("device_manager"); value: root.field("ownerName"); visible: false }
    DataLineText { objectName: "deviceSnValue"; width: parent.width; title: qsTr("device_sn"); value: root.field("deviceSN") }
    DataLineText { width: parent.width; title: qsTr("device_appCode"); value: root.field("atoCode") }
    DataLineText { width: parent.width; title: qsTr("device_appName"); value: root.field("appCode") }
    DataLineText { width: parent.width; title: qsTr("device_connect_state"); value: root.field("SSId") }
    DataLineText { width: parent.width; title: qsTr("device_network_state"); value: root.field("netState") }
    DataLineText { width: parent.width; title: qsTr("device_ip"); value: root.field("locationIp") }
    DataLineText { width: parent.width; title: qsTr("device_mac"); value: root.field("mac") }
}
