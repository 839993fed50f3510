import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../../base"

// The playlist as a list over the video: the selected file has a check mark;
// a double click plays a file and closes the lists.
Rectangle {
    id: root
    color: Theme.colorGray
    radius: Theme.radius
    visible: false
    height: Math.min(list.contentHeight, 5 * Theme.itemHeight) + title.height + Theme.spacing

    property var model: null

    signal chosen()

    Text {
        id: title
        x: Theme.spacing
        width: root.width - 2 * Theme.spacing
        height: Theme.itemHeight
        verticalAlignment: Text.AlignVCenter
        text: qsTr("Play List")
        color: Theme.colorWhite
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixel
    }
    ListView {
        id: list
        objectName: "playListView"
        anchors.top: title.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacing / 2
        clip: true
        model: root.model
        ScrollBar.vertical: ScrollBar {}
        delegate: Rectangle {
            width: ListView.view.width
            height: Theme.itemHeight
            color: rowMouse.containsMouse ? Theme.colorBlack2 : Theme.transparent
            SKCutText {
                anchors.left: parent.left
                anchors.right: mark.left
                anchors.leftMargin: Theme.spacing
                anchors.rightMargin: Theme.smallMargin
                anchors.verticalCenter: parent.verticalCenter
                text: model.fileName
                elide: Text.ElideMiddle
                color: model.checked ? Theme.normalblue : Theme.colorWhite
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontPixelSmall
            }
            Image {
                id: mark
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacing
                anchors.verticalCenter: parent.verticalCenter
                width: Theme.iconWidth
                height: Theme.iconHeight
                visible: model.checked
                source: "qrc:/compoments/media/Image/check@2x.png"
            }
            MouseArea {
                id: rowMouse
                anchors.fill: parent
                hoverEnabled: true
                onDoubleClicked: {
                    root.model.currentSelected = index
                    root.chosen()
                }
            }
        }
    }
}
