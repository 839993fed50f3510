import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// Over the QR code once it can no longer be used: a click anywhere asks for a new one.
Rectangle {
    id: root
    objectName: "scanTimeoutView"
    color: Theme.colorWhite
    opacity: 0.96

    property string stateText: ""

    signal refresh()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.refresh()
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 16
        spacing: 10

        BaseText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
            text: root.stateText
            color: Theme.textColor
            font.pixelSize: 15
        }
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 28
            height: 28
            source: "qrc:/compoments/login/images/img_refresh.png"
        }
        BaseText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Refersh Code")
            color: Theme.themeColor
        }
    }
}
