import QtQuick 2.15
import Zandoril.Theme 1.0

// Search box: a search button and an input.
Rectangle {
    id: root
    width: 240
    height: 32
    radius: 5
    color: Theme.tipTextColor
    border.width: 0.5
    border.color: Theme.borderColor

    property alias value: input.text

    signal enter()

    // The focus given to the box goes to its input: the caret stays where
    // the user types.
    onActiveFocusChanged: if (activeFocus) input.forceActiveFocus()

    Item {
        id: btn
        width: root.height
        height: root.height
        Image {
            anchors.centerIn: parent
            width: root.height * 0.6
            height: root.height * 0.6
            source: "qrc:/compoments/base/Image/search@2x.png"
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.enter()
        }
    }
    BaseInput {
        id: input
        anchors.left: btn.right
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        placeholderText: qsTr("Please Type Search Content")
        Keys.onReturnPressed: root.enter()
        Keys.onEnterPressed: root.enter()
    }
}
