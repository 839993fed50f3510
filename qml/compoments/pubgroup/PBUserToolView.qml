import QtQuick 2.15
import Zandoril.Theme 1.0
import "../device"

// The member header of an opened group: up to three avatars, the member
// count when there are more, and a button that opens the member dialog.
Item {
    id: root
    objectName: "pubGroupMembers"
    width: row.width
    height: 30

    property var detail: null
    property var urls: []
    property int totalNum: 0

    signal clicked()

    Connections {
        target: root.detail
        function onWillLoadData() {
            root.urls = []
            root.totalNum = 0
        }
        function onUserInfoChanged() {
            root.urls = root.detail.userInfo.urls
            root.totalNum = root.detail.userInfo.totalNum
        }
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Repeater {
            model: 3
            HeadImage {
                width: 26
                height: 26
                visible: index < root.urls.length && root.urls[index] !== ""
                url: index < root.urls.length ? root.urls[index] : ""
            }
        }
        Rectangle {
            objectName: "memberCount"
            visible: root.totalNum > 3
            width: 26
            height: 26
            radius: 13
            color: Theme.graylight
            Text {
                anchors.centerIn: parent
                text: root.totalNum
                color: Theme.textColor2
                font.family: Theme.fontFamily
                font.pixelSize: 10
            }
        }
        Rectangle {
            objectName: "memberButton"
            width: 26
            height: 26
            radius: 13
            color: Theme.graylight
            Text {
                anchors.centerIn: parent
                text: root.detail && root.detail.isOwer ? "+" : "\u2026"
                color: Theme.textColor2
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
