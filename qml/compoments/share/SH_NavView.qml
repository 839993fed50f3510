import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// The Share tab's breadcrumb with its back button; the first two crumbs stay.
Rectangle {
    id: root
    height: Theme.tipBarHeight + 12
    color: Theme.tipBarColor

    readonly property alias crumbs: crumbs
    signal back()
    signal crumbClicked(int index)

    SKIconButton {
        id: backBtn
        objectName: "shareBack"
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
    SKCrumbsView {
        id: crumbs
        objectName: "shareCrumbs"
        anchors.left: backBtn.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        steupIndex: 2
        onClicked: function(index) { root.crumbClicked(index) }
    }
}
