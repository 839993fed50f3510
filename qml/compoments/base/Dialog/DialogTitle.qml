import QtQuick 2.15
import Zandoril.Theme 1.0
import ".."

// Title row of a dialog with its close button.
Item {
    id: root
    height: 45

    property string txtTitle: typeof title !== "undefined" ? title : ""

    signal clicked()

    SKCutText {
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: close.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.txtTitle
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.bold: true
        color: Theme.textColor
    }
    SKIconButton {
        id: close
        width: 30
        height: 30
        icon_width: 18
        icon_height: 18
        icon_url: "qrc:/compoments/base/Image/nav_close@2x.png"
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        onClicked: root.clicked()
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.lineColor
    }
}
