import QtQuick 2.15

// One framed cell of the gallery: a caption and a clipped stage that the
// widget fills or sits in.
Rectangle {
    id: cell
    property string title: ""
    default property alias content: stage.data
    property alias stage: stage
    width: 412
    height: 200
    color: "#FFFFFF"
    border.color: "#C8CDD3"

    Text {
        id: caption
        x: 6
        y: 3
        text: cell.title
        font.pixelSize: 11
        font.family: "DejaVu Sans"
        color: "#5A6B7D"
    }
    Item {
        id: stage
        anchors.fill: parent
        anchors.topMargin: 18
        anchors.margins: 1
        clip: true
    }
}
