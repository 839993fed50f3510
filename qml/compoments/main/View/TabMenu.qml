import QtQuick 2.15
import Zandoril.Theme 1.0

// One entry of a navigation column: icon over a short name, with a new-item badge.
Item {
    id: root

    property string name: ""
    property string url_noraml: ""
    property string url_press: ""
    property bool down: false
    property bool hasNew: false

    signal clicked()

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: root.down ? Theme.cellSelectColor : "transparent"
    }
    Image {
        id: icon
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 6
        width: 24
        height: 24
        source: root.down ? root.url_press : root.url_noraml
    }
    Rectangle {
        visible: root.hasNew
        anchors.left: icon.right
        anchors.bottom: icon.top
        anchors.bottomMargin: -8
        width: newText.implicitWidth + 6
        height: 12
        radius: 6
        color: Theme.errorText
        Text {
            id: newText
            anchors.centerIn: parent
            text: qsTr("New")
            color: Theme.colorWhite
            font.pixelSize: 8
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: icon.bottom
        anchors.topMargin: 2
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: root.name
        font.pixelSize: 10
        color: root.down ? Theme.themeColor : Theme.textColor2
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
