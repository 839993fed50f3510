import QtQuick 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0

// The device's user groups beside the members of the selected one.
Item {
    id: root
    objectName: "userGroupPanel"

    readonly property alias groups: groups

    UserGroupListModel {
        id: groups
        objectName: "groupListModel"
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
    }

    UserGroupListView {
        id: list
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 280
        model: groups
    }
    Rectangle {
        anchors.left: list.right
        width: 1
        height: parent.height
        color: Theme.lineColor
    }
    UserGroupSubListView {
        anchors.left: list.right
        anchors.leftMargin: 1
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        groupModel: groups
    }
}
