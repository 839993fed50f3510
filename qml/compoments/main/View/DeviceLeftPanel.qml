import QtQuick 2.15
import Zandoril.Theme 1.0

// The column of a device tab: home, share, public groups and transfers, and
// the device button at the bottom.
Rectangle {
    id: root
    objectName: "deviceLeftPanel"
    color: Theme.colorWhite

    // The session of the tab.
    property var tab: null
    readonly property alias homeEntry: homeEntry
    readonly property alias shareEntry: shareEntry
    readonly property alias publicEntry: publicEntry
    readonly property alias transferEntry: transferEntry
    readonly property alias deviceButton: deviceButton

    signal homeClicked()
    signal shareClicked()
    signal publicClicked()
    signal transferClicked()
    signal deviceClicked()

    readonly property string imgPath: "qrc:/compoments/main/Image/tab_menu/"

    // Marks entry 1 (home), 2 (share), 3 (public) or 4 (transfer); any other index clears them.
    function tab_select(index) {
        homeEntry.down = index === 1
        shareEntry.down = index === 2
        publicEntry.down = index === 3
        transferEntry.down = index === 4
    }

    Column {
        anchors.top: parent.top
        anchors.topMargin: 15
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 15

        TabMenu {
            id: homeEntry
            objectName: "homeEntry"
            x: 3
            width: parent.width - 6
            height: 50
            visible: !(root.tab && root.tab.hiddenHome)
            name: qsTr("m_home")
            url_noraml: root.imgPath + "tab_home_off@2x.png"
            url_press: root.imgPath + "tab_home_on@2x.png"
            onClicked: root.homeClicked()
        }
        TabMenu {
            id: shareEntry
            objectName: "shareEntry"
            x: 3
            width: parent.width - 6
            height: 50
            name: qsTr("m_share")
            url_noraml: root.imgPath + "tab_share_off@2x.png"
            url_press: root.imgPath + "tab_share_on@2x.png"
            onClicked: root.shareClicked()
        }
        TabMenu {
            id: publicEntry
            objectName: "publicEntry"
            x: 3
            width: parent.width - 6
            height: 50
            visible: root.tab ? root.tab.hasGroup : false
            name: qsTr("m_public")
            url_noraml: root.imgPath + "tab_public_off@2x.png"
            url_press: root.imgPath + "tab_public_on@2x.png"
            onClicked: root.publicClicked()
        }
        TabMenu {
            id: transferEntry
            objectName: "transferEntry"
            x: 3
            width: parent.width - 6
            height: 50
            name: qsTr("m_transfer")
            hasDot: root.tab ? root.tab.hasTaskNum : false
            busy: root.tab ? root.tab.isTSRun : false
            url_noraml: root.imgPath + "tab_transfer_off@2x.png"
            url_press: root.imgPath + "tab_transfer_on@2x.png"
            url_busy: root.imgPath + "tab_transfer_busy@2x.png"
            onClicked: root.transferClicked()
        }
    }

    Image {
        id: deviceButton
        objectName: "deviceButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: 30
        height: 36
        fillMode: Image.PreserveAspectFit
        source: root.tab && root.tab.deviceInfo.deviceIcon ? root.tab.deviceInfo.deviceIcon
                                                           : "qrc:/compoments/base/Image/device/device_big@2x.png"
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.deviceClicked()
        }
    }
}
