import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "../base"

// The member picker's header: select all, the number selected, the columns.
Item {
    id: root
    height: 32

    property bool isAll: false
    property int selectNum: 0
    signal allClicked()

    SKImgCheckBox {
        id: all
        objectName: "pickerAll"
        anchors.verticalCenter: parent.verticalCenter
        checked: root.isAll
        onClicked: root.allClicked()
    }
    BaseText {
        anchors.left: all.right
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.selectNum > 0 ? qsTr("Select %1", "", root.selectNum).arg(CountText.grouped(root.selectNum)) : qsTr("Name")
        color: Theme.textColor3
    }
    BaseText {
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Join Time")
        color: Theme.textColor3
    }
}
