import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"

// One entry of a navigation column: icon over a short name, with a new-item
// badge, a dot and a busy look. A name too wide for the column wraps onto a
// second line rather than being cut.
Item {
    id: root

    property string name: ""
    property string url_noraml: ""
    property string url_press: ""
    property bool down: false
    property bool hasNew: false
    property bool hasDot: false
    // The icon turns while true (running transfers).
    property bool busy: false
    property string url_busy: ""
    readonly property alias label: label

    signal clicked()

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: root.down ? Theme.cellSelectColor : "transparent"
    }
    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width
        spacing: 2
        Image {
            id: icon
            anchors.horizontalCenter: parent.horizontalCenter
            width: 24
            height: 24
            source: root.busy && root.url_busy !== "" ? root.url_busy : root.down ? root.url_press : root.url_noraml
            RotationAnimation on rotation {
                running: root.busy && root.url_busy !== ""
                from: 0
                to: 360
                duration: 1200
                loops: Animation.Infinite
                onStopped: icon.rotation = 0
            }
        }
        SKCutText {
            id: label
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            lineHeight: 0.9
            elide: Text.ElideRight
            text: root.name
            font.family: Theme.fontFamily
            font.pixelSize: 10
            color: root.down ? Theme.themeColor : Theme.textColor2
        }
    }
    // Over the icon's top-left, so it stays inside a narrow bar.
    Item {
        objectName: "tabMenuNew"
        visible: root.hasNew
        x: (root.width - icon.width) / 2 + 10
        y: Math.max(0, column.y - 3)
        width: newText.implicitWidth + 8
        height: 12
        // Rounded but for the lower-left corner, drawn as one layer so the
        // two shapes do not darken where they overlap.
        Item {
            anchors.fill: parent
            opacity: 0.7
            layer.enabled: true
            Rectangle {
                anchors.fill: parent
                radius: 5
                color: Theme.errorText
            }
            Rectangle {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                width: 5
                height: 5
                color: Theme.errorText
            }
        }
        Text {
            id: newText
            anchors.centerIn: parent
            text: qsTr("New")
            color: Theme.colorWhite
            font.pixelSize: 8
        }
    }
    Rectangle {
        objectName: "tabMenuDot"
        visible: root.hasDot
        x: (root.width + icon.width) / 2 - 4
        y: column.y
        width: 7
        height: 7
        radius: 3.5
        color: Theme.errorText
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
