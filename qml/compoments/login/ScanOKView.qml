import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// Over the QR code once the phone scanned it: waiting for the confirmation.
Rectangle {
    id: root
    objectName: "scanOkView"
    color: Theme.colorWhite
    opacity: 0.96

    signal refresh()

    Column {
        anchors.centerIn: parent
        width: parent.width - 16
        spacing: 10

        BaseText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Scan Success")
            color: Theme.themeColor
            font.pixelSize: 16
            font.bold: true
        }
        BaseText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
            text: qsTr("Please Conform App")
            color: Theme.textColor3
        }
        Item {
            width: parent.width
            height: link.height
            SKLinkButton {
                id: link
                objectName: "scanOkRefresh"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Refersh Code")
                link_color: Theme.themeColor
                hiddenLine: true
                isButton: true
                onClicked: root.refresh()
            }
        }
    }
}
