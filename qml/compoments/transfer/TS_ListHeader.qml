import QtQuick 2.15
import Zandoril.Theme 1.0

// Column titles of a transfer list, with the check box that selects all rows.
Rectangle {
    id: root
    height: Theme.cellHeadHeight
    color: Theme.backgroundColor

    property bool isAll: false
    // Widths of the size, status and action columns; the name takes the rest.
    property real sizeWidth: 140
    property real statusWidth: 260
    property real operateWidth: 90
    property string nameTitle: qsTr("ts_file_name")
    property string sizeTitle: qsTr("ts_file_size")
    property string statusTitle: qsTr("ts_file_status")
    property string operateTitle: qsTr("ts_operate")

    signal allClicked()

    Image {
        id: check
        objectName: "ts_all_check"
        x: 16
        width: 16
        height: 16
        anchors.verticalCenter: parent.verticalCenter
        source: root.isAll ? "qrc:/compoments/base/Image/checkbox-on@2x.png"
                           : "qrc:/compoments/base/Image/checkbox-off@2x.png"
        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            onClicked: root.allClicked()
        }
    }
    Row {
        anchors.left: check.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        TS_HeadText {
            width: parent.width - root.sizeWidth - root.statusWidth - root.operateWidth
            text: root.nameTitle
        }
        TS_HeadText {
            width: root.sizeWidth
            text: root.sizeTitle
        }
        TS_HeadText {
            width: root.statusWidth
            text: root.statusTitle
        }
        TS_HeadText {
            width: root.operateWidth
            text: root.operateTitle
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.lineColor
    }
}
