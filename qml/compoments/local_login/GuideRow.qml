import QtQuick 2.15
import Zandoril.Theme 1.0

// Four guide pictures joined by arrows, each with its caption.
Row {
    id: root
    spacing: 6

    property var texts: []
    readonly property real cellWidth: (width - 3 * (20 + 2 * spacing)) / 4

    Repeater {
        model: 4
        Row {
            spacing: root.spacing
            GuideImage {
                width: root.cellWidth
                source: "qrc:/compoments/local_login/images/local_guide" + (index + 1) + "@2x.png"
                text: root.texts.length > index ? root.texts[index] : ""
            }
            Image {
                visible: index < 3
                y: root.cellWidth * 0.5
                width: 20
                height: 12
                source: "qrc:/compoments/local_login/images/guide_arrow@2x.png"
            }
        }
    }
}
