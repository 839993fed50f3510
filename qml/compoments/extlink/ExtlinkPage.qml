import QtQuick 2.15
import Zandoril.Theme 1.0

// Received share links. It takes the link waiting in zrSdk.extraExtlink.
Rectangle {
    id: root
    objectName: "extlinkPage"
    color: Theme.backgroundColor

    property string pendingShareId: ""

    function switchExtlinkAdd() {
        if (zrSdk.extraExtlink.shareId) {
            pendingShareId = zrSdk.extraExtlink.shareId
            zrSdk.extraExtlink = ({})
        }
    }

    Text {
        anchors.centerIn: parent
        text: root.pendingShareId ? root.pendingShareId : qsTr("m_extlink")
        color: Theme.textColor3
    }

    Component.onCompleted: switchExtlinkAdd()
}
