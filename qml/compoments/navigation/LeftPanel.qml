import QtQuick 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../main/View"

// The navigation column of the home tab: the account's devices or the devices on
// the local network, received share links, the forum, and the user button.
Rectangle {
    id: root
    objectName: "leftPanel"
    color: Theme.colorWhite

    readonly property alias devicesEntry: devicesEntry
    readonly property alias localEntry: localEntry
    readonly property alias extlinkEntry: extlinkEntry

    signal devicesClicked()
    signal localClicked()
    signal extlinkClicked()

    // Marks entry 1, 2 or 3 as selected; any other index clears all three.
    function tab_select(index) {
        devicesEntry.down = index === 1
        localEntry.down = index === 2
        extlinkEntry.down = index === 3
        sg_drop_view.jsonFolder = undefined
    }

    readonly property string imgPath: "qrc:/compoments/main/Image/tab_menu/"

    Column {
        anchors.top: parent.top
        anchors.topMargin: 15
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 15

        TabMenu {
            id: devicesEntry
            objectName: "devicesEntry"
            x: 3
            width: parent.width - 6
            height: 50
            visible: !zrSdk.isLocalLogin
            name: qsTr("m_devices")
            url_noraml: root.imgPath + "tab_home_off@2x.png"
            url_press: root.imgPath + "tab_home_on@2x.png"
            onClicked: root.devicesClicked()
        }
        TabMenu {
            id: localEntry
            objectName: "localEntry"
            x: 3
            width: parent.width - 6
            height: 50
            visible: zrSdk.isLocalLogin
            name: qsTr("m_locals")
            url_noraml: root.imgPath + "tab_home_off@2x.png"
            url_press: root.imgPath + "tab_home_on@2x.png"
            onClicked: root.localClicked()
        }
        TabMenu {
            id: extlinkEntry
            objectName: "extlinkEntry"
            x: 3
            width: parent.width - 6
            height: 50
            name: qsTr("m_extlink")
            url_noraml: root.imgPath + "tab_extlink_off@2x.png"
            url_press: root.imgPath + "tab_extlink_on@2x.png"
            hasNew: zrSdk.newTips.wMenuExtlink === true
            onClicked: root.extlinkClicked()
        }
        TabMenu {
            id: bbsEntry
            objectName: "bbsEntry"
            x: 3
            width: parent.width - 6
            height: 50
            name: qsTr("m_bbs")
            url_noraml: root.imgPath + "tab_bbs_off@2x.png"
            url_press: root.imgPath + "tab_bbs_off@2x.png"
            onClicked: mainWindow.openForum()
        }
    }

    HeadModel {
        id: headModel
        user: zrUserMgr
    }

    UserButton {
        id: userButton
        objectName: "userButton"
        headUrl: headModel.userInfo ? headModel.userInfo.headImg : ""
        userName: headModel.userInfo ? headModel.userInfo.userName : ""
        userSize: headModel.userInfo ? headModel.userInfo.userSize : ""
        hasSetDevice: headModel.userInfo ? headModel.userInfo.hasSetDevice : false
        deviceName: headModel.userInfo ? headModel.userInfo.deviceName : ""
        onGetUserInfo: headModel.getUserInfo()
        width: 30
        height: 30
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        onLogoutClicked: {
            sg_alert.show(qsTr("Do you want Log out?"))
            sg_alert.conform = function() { mainWindow.logout() }
        }
        onSetClicked: sg_settingsDlg.show()
        onHomeClicked: mainWindow.openForum()
    }
}
