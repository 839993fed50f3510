import QtQuick 2.15
import QtQuick.Controls 2.15

// The signed-in user's head picture with the user menu.
Item {
    id: root

    property string headUrl: ""
    property string userName: ""
    property string userSize: ""
    property bool hasSetDevice: false
    property string deviceName: ""

    signal logoutClicked()
    signal setClicked()
    signal homeClicked()
    signal deviceClicked()
    signal getUserInfo()

    Image {
        anchors.fill: parent
        source: root.headUrl ? root.headUrl : "qrc:/compoments/base/Image/user_head@2x.png"
        fillMode: Image.PreserveAspectCrop
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            root.getUserInfo()
            menu.popup()
        }
    }
    Menu {
        id: menu
        MenuItem {
            objectName: "userNameItem"
            text: root.userName
            enabled: false
        }
        MenuItem {
            objectName: "deviceNameItem"
            text: root.deviceName
            visible: root.hasSetDevice
            height: visible ? implicitHeight : 0
            enabled: false
        }
        MenuSeparator {}
        MenuItem {
            text: qsTr("Settings")
            onTriggered: root.setClicked()
        }
        MenuItem {
            text: qsTr("Log out")
            onTriggered: root.logoutClicked()
        }
    }
}
