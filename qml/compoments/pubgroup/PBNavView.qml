import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// The breadcrumb bar of the group tab: back, the trail that starts at
// "PubGroup", and on a group's root page the member header.
Rectangle {
    id: root
    height: Theme.tipBarHeight + 12
    color: Theme.tipBarColor

    property bool showMembers: false
    property var detail: null
    readonly property alias crumbs: trail
    // The trail's root follows the language, as every text shown does.
    readonly property string rootCrumb: qsTr("PubGroup")
    onRootCrumbChanged: trail.itemRename(0, rootCrumb)

    signal back()
    signal crumbClicked(int index)
    signal openMembers()

    SKIconButton {
        id: backBtn
        objectName: "pubGroupBack"
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.tipBarButtonHeight + 6
        height: Theme.tipBarButtonHeight + 6
        icon_width: Theme.tipBarButtonHeight
        icon_height: Theme.tipBarButtonHeight
        icon_url: "qrc:/compoments/file/images/back@2x.png"
        tip_text: qsTr("Back")
        onClicked: root.back()
    }
    Rectangle {
        id: line
        anchors.left: backBtn.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 1.5
        height: 16
        color: Theme.colorLine2
    }
    SKCrumbsView {
        id: trail
        objectName: "pubGroupCrumbs"
        anchors.left: line.right
        anchors.leftMargin: 8
        anchors.right: members.visible ? members.left : parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        steupIndex: 1
        Component.onCompleted: add(root.rootCrumb)
        onClicked: function(index) { root.crumbClicked(index) }
    }
    PBUserToolView {
        id: members
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        visible: root.showMembers
        detail: root.detail
        onClicked: root.openMembers()
    }
}
