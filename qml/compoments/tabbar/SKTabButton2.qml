import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Shapes 1.15
import Zandoril.Theme 1.0
import "../base"

// A device tab in the manner of a browser tab: rounded top corners, bottom
// corners flaring out into the page below.
TabButton {
    id: root
    width: 200
    height: 38
    padding: 10
    spacing: 0

    property string deviceId: ""
    property real iconSize: 18
    property string leftIcon: "qrc:/compoments/base/Image/user_head@2x.png"
    property string rightIcon: "qrc:/compoments/base/Image/nav_close@2x.png"
    property bool rightVisible: true
    property bool textVisible: true

    signal rightClicked(string deviceId)

    // The bottom corners flare 10 beyond either side: the background reaches
    // that far out, so the flares are drawn rather than cut at the tab's edges.
    readonly property real flare: 10
    leftInset: -flare
    rightInset: -flare

    background: Shape {
        antialiasing: true
        layer.enabled: true
        layer.samples: 4

        // In background coordinates: the tab's body runs from flare to
        // flare + width, the flares from 0 and out to the background's width.
        ShapePath {
            strokeWidth: 0.5
            strokeColor: Theme.backgroundColor
            fillColor: root.deviceId === "welcome" ? Theme.colorWhite
                       : root.checked ? Theme.backgroundColor
                       : root.pressed ? Theme.backgroundColor_hover : Theme.colorWhite
            startX: 0
            startY: root.height
            PathQuad { x: root.flare; y: root.height - 10; controlX: root.flare; controlY: root.height }
            PathLine { x: root.flare; y: 10 }
            PathQuad { x: root.flare + 10; y: 0; controlX: root.flare; controlY: 0 }
            PathLine { x: root.flare + root.width - 10; y: 0 }
            PathQuad { x: root.flare + root.width; y: 10; controlX: root.flare + root.width; controlY: 0 }
            PathLine { x: root.flare + root.width; y: root.height - 10 }
            PathQuad {
                x: root.width + 2 * root.flare
                y: root.height
                controlX: root.flare + root.width
                controlY: root.height
            }
            PathLine { x: 0; y: root.height }
        }
    }

    contentItem: RowLayout {
        spacing: root.spacing

        Image {
            Layout.preferredWidth: root.iconSize
            Layout.preferredHeight: root.iconSize
            source: root.leftIcon
            fillMode: Image.PreserveAspectFit
        }
        SKCutText {
            Layout.fillWidth: true
            Layout.leftMargin: 6
            visible: root.textVisible
            text: root.text
            elide: Text.ElideRight
            font: root.font
            color: Theme.textColor
            verticalAlignment: Text.AlignVCenter
        }
        Image {
            objectName: "tabCloseIcon"
            Layout.preferredWidth: root.iconSize
            Layout.preferredHeight: root.iconSize
            visible: root.rightVisible
            source: root.rightIcon
            fillMode: Image.PreserveAspectFit
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.rightClicked(root.deviceId)
            }
        }
    }
}
