import QtQuick 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../../base"

// The storages a copy can go to, one of them chosen.
Item {
    id: root

    readonly property bool isCheck: outside.isCheck
    function getDataInfo() { return outside.get() }

    OutsideListModel {
        id: outside
        zr: typeof zrTab !== "undefined" && zrTab ? zrTab.zrDevice : null
        onSg_showLoading: loading.show()
        onSg_cancelLading: loading.dissmis()
        onSg_DefaultStateChange: function(dState, message) {
            empty.visible = dState !== 0
            empty.text = message
        }
    }
    Component.onCompleted: outside.resetData()

    Row {
        id: head
        width: parent.width
        height: 30
        spacing: 8
        Item { width: 40; height: parent.height }
        Text {
            width: parent.width - 40 - 170 - 16
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Name")
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixelMSmall
            color: Theme.textColor3
        }
        Text {
            width: 170
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Used Volume")
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixelMSmall
            color: Theme.textColor3
        }
    }
    ListView {
        id: list
        anchors.top: head.bottom
        anchors.topMargin: 2
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: outside
        delegate: CopyDiskLabel {
            width: ListView.view.width
            itemIndex: index
            diskName: model["$DiskName"]
            diskIcon: model["$DiskIcon"]
            diskSize: model["$DiskSize"]
            selected: model["$Selected"]
            onCellClicked: outside.singleSelect(index)
        }
        SKDefaultView {
            id: empty
            anchors.centerIn: parent
            visible: false
        }
        SKLoadView {
            id: loading
            color: Theme.transparent
        }
    }
}
