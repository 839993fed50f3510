import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../../base"
import "../../menu"

// The signed-in user's head picture with the user menu: the user's picture
// and name, then "Setting" and "Logout".
Item {
    id: root

    property string headUrl: ""
    property string userName: ""
    property string userSize: ""
    property bool hasSetDevice: false
    property string deviceName: ""
    readonly property string headSource: headUrl ? headUrl : "qrc:/compoments/base/Image/user_head@2x.png"

    signal logoutClicked()
    signal setClicked()
    signal homeClicked()
    signal deviceClicked()
    signal getUserInfo()

    SKRadiusImg {
        anchors.fill: parent
        radius: width / 2
        source: root.headSource
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            root.getUserInfo()
            menu.popup()
        }
    }
    MenuBase {
        id: menu
        objectName: "userMenu"
        // The user, as the header of the menu.
        MenuItem {
            objectName: "userNameItem"
            enabled: false
            implicitHeight: 56
            contentItem: Row {
                leftPadding: 12
                rightPadding: 12
                spacing: 10
                SKRadiusImg {
                    width: 32
                    height: 32
                    radius: 16
                    anchors.verticalCenter: parent.verticalCenter
                    source: root.headSource
                }
                // The name alone: the used size is not known here, and a
                // placeholder under it told nothing.
                SKCutText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.userName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, 180)
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontPixel
                    color: Theme.textColor
                }
            }
            background: Item {}
        }
        MenuLine {}
        MenuBaseItem {
            objectName: "settingItem"
            text: qsTr("Setting")
            onTriggered: root.setClicked()
        }
        MenuBaseItem {
            objectName: "logoutItem"
            text: qsTr("Logout")
            onTriggered: root.logoutClicked()
        }
    }
}
