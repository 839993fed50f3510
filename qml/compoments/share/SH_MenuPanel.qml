import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../device"
import "../base"

// The left side of the Share tab: "All File", then the users who share.
Rectangle {
    id: root
    objectName: "shareMenuPanel"
    color: Theme.tipBarColor

    property bool allSelected: true
    readonly property alias users: users

    signal allClicked()
    signal userChosen(string accessId, string userName)

    ShareUserListModel {
        id: users
        objectName: "shareUserModel"
        zr: zrTab.zrDevice
        onSelectData: function(accessId, userName) {
            root.allSelected = false
            root.userChosen(accessId, userName)
        }
    }

    Rectangle {
        id: all
        objectName: "shareAllEntry"
        width: parent.width
        height: 44
        color: root.allSelected ? Theme.cellSelectColor : Theme.transparent
        Text {
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("All File")
            textFormat: Text.PlainText
            color: Theme.textColor
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        MouseArea {
            anchors.fill: parent
            onClicked: {
                users.singleSelect(-1)
                if (!root.allSelected) {
                    root.allSelected = true
                    root.allClicked()
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "shareUserList"
        anchors.top: all.bottom
        anchors.bottom: capacity.top
        width: parent.width
        clip: true
        model: users
        ScrollBar.vertical: ScrollBar {}
        delegate: Rectangle {
            width: list.width
            height: 44
            color: $Selected ? Theme.cellSelectColor : Theme.transparent
            HeadImage {
                id: face
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                width: 26
                height: 26
                url: $UserHead
            }
            SKCutText {
                anchors.left: face.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: $UserName
                elide: Text.ElideRight
                textFormat: Text.PlainText
                color: Theme.textColor
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            MouseArea {
                anchors.fill: parent
                onClicked: users.singleSelect(index)
            }
        }
    }

    Column {
        id: capacity
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        x: 20
        width: parent.width - 40
        spacing: 6
        readonly property var size: zrTab.deviceSize || ({})
        Rectangle {
            width: parent.width
            height: 4
            radius: 2
            color: Theme.lineColor
            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, capacity.size.pval || 0))
                height: parent.height
                radius: 2
                color: Theme.themeColor
            }
        }
        SKCutText {
            width: parent.width
            text: (capacity.size.userSize || "") + (capacity.size.totalSize ? " / " + capacity.size.totalSize : "")
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: Theme.textColor3
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
    }
}
