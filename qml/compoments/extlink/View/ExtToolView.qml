import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0

// Tool bar of a link browser: add (first level of received links), report
// (inside a received link) and refresh.
Rectangle {
    id: root
    height: Theme.menuBarHeight
    color: Theme.colorWhite

    property bool showAdd: false
    property bool showReport: false

    signal addClicked()
    signal reportClicked()
    signal refreshClicked()

    component ToolButtonView: AbstractButton {
        id: button
        property string icon_name: ""
        height: Theme.menuBarButtonHeight
        width: row.width + 16
        hoverEnabled: true
        background: Rectangle {
            radius: 4
            color: button.pressed ? Theme.btnPressedColor : button.hovered ? Theme.backgroundColor_hover : Theme.transparent
        }
        contentItem: Item {
            Row {
                id: row
                anchors.centerIn: parent
                spacing: 4
                Image {
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:/compoments/extlink/Image/extlink_" + button.icon_name + "@2x.png"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: button.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontPixel
                    color: Theme.textColor2
                }
            }
        }
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacing
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacing
        ToolButtonView {
            objectName: "addButton"
            visible: root.showAdd
            icon_name: "add"
            text: qsTr("Add")
            onClicked: root.addClicked()
        }
        ToolButtonView {
            objectName: "reportButton"
            visible: root.showReport
            icon_name: "report"
            text: qsTr("Report")
            onClicked: root.reportClicked()
        }
        ToolButtonView {
            objectName: "refreshButton"
            icon_name: "refresh"
            text: qsTr("Refresh")
            onClicked: root.refreshClicked()
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.lineColor
    }
}
