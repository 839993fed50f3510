import QtQuick 2.15
import Zandoril.Theme 1.0
import ".."

// A folder row of the picker's tree; a new folder is named in place.
Rectangle {
    id: root
    height: 35
    color: selected ? Theme.cellSelectColor : Theme.colorWhite

    property int dataType: 0
    property int dataLevel: 0
    property string dataName: ""
    property int editType: 0
    property bool selected: false
    property var picker: null

    signal cellClicked(int index)
    signal createFolder(string name)

    function submit() {
        var name = field.text.trim()
        if (name !== "")
            root.createFolder(name)
    }

    Item {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 12 * (root.dataLevel + 1)

        Item {
            id: arrowBox
            width: 10
            height: 10
            anchors.verticalCenter: parent.verticalCenter
            Image {
                anchors.centerIn: parent
                width: 4
                height: 6
                visible: root.dataType !== 2
                rotation: root.dataType === 1 ? 90 : 0
                source: "qrc:/compoments/base/Image/cell/cell_arrow_right@2x.png"
            }
        }
        Image {
            id: icon
            width: 22
            height: 22
            anchors.left: arrowBox.right
            anchors.leftMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/compoments/base/Image/cell/cell_folder@2x.png"
        }
        SKCutText {
            visible: root.editType <= 0
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.dataName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.textColor
        }
        BaseField {
            id: field
            visible: root.editType > 0
            enabled: root.editType === 1
            width: 220
            height: 28
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            disableRightMenu: true
            maximumLength: 35
            text: root.dataName
            onVisibleChanged: {
                if (visible && root.editType === 1) {
                    forceActiveFocus()
                    selectAll()
                }
            }
            Component.onCompleted: {
                if (root.editType === 1) {
                    forceActiveFocus()
                    selectAll()
                }
            }
            Keys.onReturnPressed: root.submit()
            Keys.onEnterPressed: root.submit()
            onEditingFinished: {
                if (root.editType !== 1)
                    return
                if (activeFocus) {
                    focus = false
                    return
                }
                if (root.picker && root.picker.isClose)
                    return
                if (root.picker && !root.picker.cellClick) {
                    forceActiveFocus()
                    return
                }
                root.submit()
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: root.editType !== 1
        onClicked: root.cellClicked(typeof index !== "undefined" ? index : -1)
    }
}
