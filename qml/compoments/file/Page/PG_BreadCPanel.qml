import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"

// The path bar of a file page: back, and the breadcrumb of the opened folders.
Rectangle {
    id: root
    height: Theme.tipBarHeight + 12
    color: Theme.tipBarColor

    property var pathM: null
    default property alias extra: right.data

    signal load()
    signal popIndex(int index)
    signal pop()

    SKIconButton {
        id: back
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.tipBarButtonHeight + 6
        height: Theme.tipBarButtonHeight + 6
        icon_width: Theme.tipBarButtonHeight
        icon_height: Theme.tipBarButtonHeight
        icon_url: "qrc:/compoments/file/images/back@2x.png"
        tip_text: qsTr("Back")
        onClicked: root.pop()
    }
    Rectangle {
        id: line
        anchors.left: back.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 1.5
        height: 16
        color: Theme.colorLine2
    }
    SKBreadCrumbs2 {
        anchors.left: line.right
        anchors.leftMargin: 8
        anchors.right: right.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        height: parent.height
        model: root.pathM
        onClicked: root.popIndex(index)
    }
    Row {
        id: right
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }
}
