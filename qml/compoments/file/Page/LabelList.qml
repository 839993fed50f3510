import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.PaintItem 1.0
import Zandoril.Theme 1.0
import "../../base"

// The labels of the label picker, with a strip that makes a new one in place.
Item {
    id: root
    width: 544
    height: 388

    property var ml: null
    property bool empty: false
    readonly property alias list: list

    Item {
        id: head
        width: parent.width
        height: 75
        Text {
            x: 40
            y: 8
            text: qsTr("Name")
            color: Theme.textColor3
            font.family: Theme.fontFamily
        }
        Text {
            anchors.right: parent.right
            y: 8
            width: 170
            text: qsTr("Modify Time")
            color: Theme.textColor3
            font.family: Theme.fontFamily
        }
        // The dashed strip: a click swaps it for a name field.
        Item {
            id: strip
            objectName: "newLabelStrip"
            x: 45
            width: parent.width - 90
            height: 35
            anchors.bottom: parent.bottom
            visible: !editor.visible
            SKDashLineView {
                anchors.fill: parent
                lineColor: Theme.themeColor
            }
            Row {
                anchors.centerIn: parent
                spacing: 6
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    source: "qrc:/compoments/base/Image/oper/new_fg@2x.png"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("New Label")
                    color: Theme.themeColor
                    font.family: Theme.fontFamily
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    editor.visible = true
                    nameField.forceActiveFocus()
                }
            }
        }
        Row {
            id: editor
            objectName: "newLabelEditor"
            x: 45
            width: parent.width - 90
            height: 35
            anchors.bottom: parent.bottom
            spacing: 10
            visible: false
            BaseField {
                id: nameField
                objectName: "newLabelName"
                width: parent.width - 80
                height: 30
                maximumLength: 20
                placeholderText: qsTr("Input label name")
            }
            SKButton {
                objectName: "newLabelFinish"
                width: 70
                height: 30
                text: qsTr("Finish")
                onClicked: {
                    editor.visible = false
                    var name = nameField.text.trim()
                    if (name !== "" && root.ml)
                        root.ml.newLabel(name)
                    nameField.text = ""
                }
            }
        }
    }
    ListView {
        id: list
        objectName: "labelPickerList"
        anchors.top: head.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: root.ml
        delegate: LabelCell {
            width: ListView.view.width
            selected: model["$Selected"] === true
            icon: model["$FileThumbUrl"] || ""
            name: model["$FileName"] || ""
            time: model["$FileTime"] || ""
            onClicked: root.ml.multiSelect(index)
        }
    }
    Text {
        anchors.centerIn: list
        visible: root.empty
        text: qsTr("No Label")
        color: Theme.textColor3
        font.family: Theme.fontFamily
    }
}
