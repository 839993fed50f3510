import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Core 1.0
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../../base"
import "../../base/Dialog"

// Picks the labels the selected files are put on.
Popup {
    id: root
    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: 540
    height: 380
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape

    property string oper: ""
    property string title: ""
    property string text: ""
    property var labelIds: []
    signal yes()
    signal cancel()

    Component.onCompleted: open()
    background: Rectangle { color: Theme.colorWhite; radius: 8 }

    LabelListModel {
        id: labels
        modelType: Common.FT_Tag
        zr: typeof zrTab !== "undefined" && zrTab ? zrTab.zrDevice : null
        thumb: typeof zrTab !== "undefined" && zrTab ? zrTab.zrThumb : null
        onSg_DefaultStateChange: function(dState, message) { none.visible = dState !== 0 }
    }

    contentItem: Item {
        DialogTitle {
            id: head
            anchors.top: parent.top
            width: parent.width
            txtTitle: root.title
            onClicked: root.close()
        }
        Row {
            id: newRow
            anchors.top: head.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 45
            height: 35
            spacing: 10
            BaseField {
                id: newName
                width: parent.width - 80
                height: 30
                maximumLength: 20
                placeholderText: qsTr("Input label name")
            }
            SKButton {
                width: 70
                height: 30
                text: qsTr("Finish")
                onClicked: {
                    var name = newName.text.trim()
                    if (name !== "")
                        labels.newLabel(name)
                    newName.text = ""
                }
            }
        }
        ListView {
            id: list
            anchors.top: newRow.bottom
            anchors.topMargin: 8
            anchors.bottom: buttons.top
            width: parent.width
            clip: true
            model: labels
            delegate: Rectangle {
                width: ListView.view.width
                height: 50
                color: model["$Selected"] === true ? Theme.graylight : Theme.colorWhite
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 40
                    text: model["$FileName"] || ""
                    color: Theme.textColor
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    width: 170
                    elide: Text.ElideRight
                    font.pixelSize: 10
                    text: model["$FileTime"] || ""
                    color: Theme.textColor3
                }
                MouseArea { anchors.fill: parent; onClicked: labels.multiSelect(index) }
            }
        }
        Text {
            id: none
            anchors.centerIn: list
            visible: false
            text: qsTr("No Label")
            color: Theme.textColor3
        }
        DialogButton {
            id: buttons
            anchors.bottom: parent.bottom
            width: parent.width
            enableYes: labels.selectNum > 0
            onYes: {
                root.labelIds = labels.getSelectIds()
                root.yes()
                root.close()
            }
            onCancel: {
                root.cancel()
                root.close()
            }
        }
    }
}
