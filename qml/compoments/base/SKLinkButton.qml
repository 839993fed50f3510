import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0

// A text link: emits clicked() as a button, or opens webUrl.
Item {
    id: root
    width: label.implicitWidth
    height: label.implicitHeight + 2

    property string text: ""
    property alias font: label.font
    property color link_color: Theme.textColor2
    property bool isButton: false
    property bool hiddenLine: false
    property string webUrl: "https://example.com/"

    signal clicked()

    Text {
        id: label
        text: root.text
        textFormat: Text.RichText
        color: root.link_color
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixel
    }
    Rectangle {
        visible: !root.hiddenLine
        anchors.top: label.bottom
        width: label.width
        height: 1
        color: root.link_color
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            if (root.isButton) {
                root.clicked()
                return
            }
            var failed = opener.open(root.webUrl)
            if (failed !== "" && typeof sg_toast !== "undefined")
                sg_toast.error(failed)
        }
    }
    DesktopOpener {
        id: opener
    }
}
