import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0

// An icon on a background that reacts to hover and press, with an optional tooltip.
Rectangle {
    id: root
    width: Theme.btnImgSize
    height: Theme.btnImgSize
    color: background_color
    radius: 0
    border.width: background_border

    property string icon_url: ""
    property string icon_down: ""
    property real icon_width: Theme.btnImgSize
    property real icon_height: Theme.btnImgSize
    property color background_color: "transparent"
    property color background_Press_color: Theme.btnPressedColor
    property color background_hover_color: background_color
    property real background_border: 0
    property string tip_text: ""
    property bool checked: false
    property int cursorShape: -1

    signal clicked()
    signal entered()
    signal exited()

    Image {
        id: icon
        anchors.centerIn: parent
        width: root.icon_width
        height: root.icon_height
        source: root.icon_url
    }

    ToolTip {
        id: tip
        visible: false
        text: root.tip_text
        contentItem: Text {
            text: tip.text
            textFormat: Text.PlainText
            color: Theme.tipTextColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
        }
        background: Rectangle {
            color: Theme.tipBackgroundColor
            border.color: Theme.tipBorderColor
            border.width: Theme.tipBorderWidth
            radius: Theme.tipRadius
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.cursorShape === -1 ? Qt.ArrowCursor : root.cursorShape
        onPressed: {
            root.color = root.background_Press_color
            if (root.icon_down !== "")
                icon.source = root.icon_down
        }
        onReleased: {
            root.color = root.background_hover_color
            icon.source = Qt.binding(function() { return root.icon_url })
        }
        onEntered: {
            root.color = root.background_hover_color
            if (root.tip_text !== "")
                tip.visible = true
            root.entered()
        }
        onExited: {
            tip.visible = false
            root.color = root.background_color
            root.exited()
        }
        onClicked: root.clicked()
    }
}
