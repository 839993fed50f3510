import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../../base"

// The device menu of a device tab: which device, how it is reached, the forum
// and the device management page.
Popup {
    id: root
    objectName: "deviceRightMenuView"
    width: 220
    padding: 0
    modal: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    // The device map and the session's netState.
    property var device: ({})
    property int netState: -1

    signal bbsClicked()
    signal managerClicked()

    function iconOf(type) {
        switch (type) {
        case 1:
            return "qrc:/compoments/base/Image/device/device_one@2x.png"
        case 2:
            return "qrc:/compoments/base/Image/device/device_two@2x.png"
        case 3:
            return "qrc:/compoments/base/Image/device/device_three@2x.png"
        default:
            return "qrc:/compoments/base/Image/device/device_big@2x.png"
        }
    }

    background: Rectangle {
        color: Theme.colorWhite
        radius: 6
        border.color: Theme.frameLine
    }

    contentItem: Column {
        Item {
            width: root.width
            height: 70
            Image {
                id: icon
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 44
                fillMode: Image.PreserveAspectFit
                source: root.iconOf(root.device.deviceType)
            }
            Column {
                anchors.left: icon.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                SKCutText {
                    objectName: "deviceMenuName"
                    width: parent.width
                    text: root.device.deviceType === -1 ? qsTr("No_choose_device") : (root.device.deviceName || "")
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                    color: Theme.textColor
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
                NetworkStateView {
                    width: parent.width
                    netState: root.netState
                }
            }
        }
        Rectangle {
            width: root.width
            height: 1
            color: Theme.lineColor
        }
        Repeater {
            model: [
                { "name": "bbs", "text": qsTr("QuorVella BBS") },
                { "name": "manager", "text": qsTr("Device Manager") }
            ]
            delegate: Rectangle {
                objectName: "deviceMenu_" + modelData.name
                width: root.width
                height: 36
                color: area.containsMouse ? Theme.backgroundColor_hover : "transparent"
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.textColor
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        root.close()
                        if (modelData.name === "bbs")
                            root.bbsClicked()
                        else
                            root.managerClicked()
                    }
                }
            }
        }
    }
}
