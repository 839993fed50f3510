import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// One cell of the member grid: the add-member cell or a member.
Item {
    id: root
    objectName: "memberCell"
    property bool isAdd: false
    property string headUrl: ""
    property string name: ""
    property bool selected: false

    signal clicked()
    signal menuAsked()

    Image {
        visible: root.isAdd
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 48
        height: 48
        source: "qrc:/compoments/device/images/add_member@2x.png"
    }
    HeadImage {
        id: head
        visible: !root.isAdd
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 48
        height: 48
        url: root.headUrl
        Image {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 16
            height: 16
            visible: root.selected
            source: "qrc:/compoments/base/Image/checkbox-on@2x.png"
        }
    }
    BaseText {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 64
        width: parent.width - 8
        horizontalAlignment: Text.AlignHCenter
        text: root.isAdd ? qsTr("Add Member") : root.name
        color: root.isAdd ? Theme.themeColor : Theme.textColor
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: function(mouse) {
            if (mouse.button === Qt.RightButton && !root.isAdd)
                root.menuAsked()
            else if (mouse.button === Qt.LeftButton)
                root.clicked()
        }
    }
}
