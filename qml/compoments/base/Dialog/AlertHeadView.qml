import QtQuick 2.15
import Zandoril.Theme 1.0
import ".."

// Head of an overlay: back button with the title, optional help and close.
Item {
    id: root
    height: Theme.navTitleHeight

    property bool showBack: false
    property bool showHelp: false
    property bool showClose: false
    property string title: ""

    signal popBack()
    signal clicked()
    signal helpClicked()

    HeadBackButton {
        id: back
        anchors.left: parent.left
        anchors.leftMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        showBack: root.showBack
        text: root.title
        font.pixelSize: 13
        onBackAction: root.popBack()
    }
    SKIconButton {
        visible: root.showHelp
        width: 20
        height: 20
        icon_width: 14
        icon_height: 14
        icon_url: root.showHelp ? "qrc:/compoments/local_login/images/local_help@2x.png" : ""
        anchors.left: back.right
        anchors.verticalCenter: parent.verticalCenter
        onClicked: root.helpClicked()
    }
    SKIconButton {
        objectName: "alertHeadClose"
        visible: root.showClose
        width: 30
        height: 30
        icon_width: 18
        icon_height: 18
        icon_url: "qrc:/compoments/base/Image/nav_close@2x.png"
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        onClicked: root.clicked()
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.lineColor
    }
}
