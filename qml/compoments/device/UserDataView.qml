import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// The user list beside the selected user's detail, or the placeholder.
Item {
    id: root
    property var model
    property bool showUsed: true
    property int state_: -1
    property string message: qsTr("No User")

    Connections {
        target: root.model
        function onSg_DefaultStateChange(dState, message) {
            root.state_ = dState
            root.message = message
        }
    }

    UserListDataView {
        id: list
        visible: root.state_ === 0
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 300
        model: root.model
        showUsed: root.showUsed
    }
    UserInfoView {
        visible: root.state_ === 0
        anchors.left: list.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        model: root.model
    }
    SKDefaultView {
        objectName: "userPlaceholder"
        visible: root.state_ !== 0
        anchors.centerIn: parent
        text: root.message
    }
}
