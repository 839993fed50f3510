import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../base"

// The users of the shown list, one row each.
Item {
    id: root
    property var model
    property bool showUsed: true

    BaseText {
        id: title
        x: 24
        text: qsTr("User_list")
        font.bold: true
    }
    ListView {
        id: view
        objectName: "userListView"
        anchors.top: title.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: root.model
        ScrollBar.vertical: ScrollBar {}
        delegate: CellUserItemView {
            width: view.width
            headUrl: $UserHead
            name: $UserName
            used: root.showUsed ? qsTr("Used") + " " + $UserSize : ""
            owner: $OwerUser !== 0
            released: $IsClear
            selected: $Selected
            onClicked: root.model.setSelectIndex(index)
        }
    }
}
