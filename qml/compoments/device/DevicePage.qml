import QtQuick 2.15
import Zandoril.Theme 1.0

// The device's management: its basic information panel and its users.
Rectangle {
    id: root
    objectName: "devicePage"
    color: Theme.backgroundColor

    property int tab: 0
    readonly property alias infoPanel: infoLoader.item
    readonly property alias usersPanel: usersLoader.item

    Row {
        id: tabs
        x: 24
        height: 40
        spacing: 24
        TabMenuView {
            objectName: "deviceInfoTab"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("tab_device_info")
            fontSize: 14
            active: root.tab === 0
            onClicked: root.tab = 0
        }
        TabMenuView {
            objectName: "userManagerTab"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("tab_user_manager")
            fontSize: 14
            active: root.tab === 1
            onClicked: root.tab = 1
        }
    }
    Loader {
        id: infoLoader
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: root.tab === 0
        visible: active
        sourceComponent: DeviceInfoPanel {}
    }
    Loader {
        id: usersLoader
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: root.tab === 1
        visible: active
        sourceComponent: UserManagerPanel {}
    }
}
