import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"

// Stands where a page of the device is not in this version yet.
Rectangle {
    id: root
    objectName: "comingPage"
    color: Theme.backgroundColor

    // The page's own title, as its entry shows it.
    property string title: ""

    SKDefaultView {
        anchors.centerIn: parent
        width: 360
        height: 170
        icon_name: "normal"
        text: root.title !== "" ? qsTr("%1 is coming soon").arg(root.title) : qsTr("Coming soon")
    }
    BaseText {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.verticalCenter
        anchors.topMargin: 90
        width: parent.width - 40
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: Theme.textColor3
        font.pixelSize: 12
        text: qsTr("This part of the device is not available in this version yet.")
    }
}
