import QtQuick 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0

// The device's users: the menus of the lists the viewer may see, the list and
// the selected user's detail.
Item {
    id: root
    objectName: "userInfoPanel"

    readonly property alias model: users
    property int menu: 1
    // Read once the model has its service: the menus follow the viewer's rights.
    property bool admin: false

    signal ownerChanged()

    V2UserListModel {
        id: users
        objectName: "userListModel"
        user: zrTab.zrUserMgr
        onSg_showLoading: sg_load.show()
        onSg_cancelLading: sg_load.dissmis()
        onSg_notifyStatus: function(code, message, level) {
            if (level === 1)
                sg_toast.success(message)
            else if (level === 2)
                sg_toast.error(message)
            else
                sg_toast.info(message)
        }
        onDeviceOnwerChange: root.ownerChanged()
    }

    Component.onCompleted: {
        root.admin = users.isPermission()
        root.menu = root.admin ? 1 : 0
        users.loadData()
    }

    Row {
        id: menus
        x: 24
        spacing: 10
        Repeater {
            model: root.admin ? [{"text": qsTr("hp_NoPower"), "type": 0},
                                           {"text": qsTr("hp_power"), "type": 1},
                                           {"text": qsTr("hp_unbind"), "type": 2}]
                                        : [{"text": qsTr("hp_user"), "type": 0}]
            TabButtonView {
                objectName: "userMenu" + modelData.type
                text: modelData.text
                active: root.menu === modelData.type
                onClicked: {
                    root.menu = modelData.type
                    users.setDataType(modelData.type)
                }
            }
        }
    }
    UserDataView {
        anchors.top: menus.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: users
        showUsed: !(root.admin && root.menu === 0)
    }
}
