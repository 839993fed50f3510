import QtQuick 2.15

Item {
    id: root
    width: img_width
    height: img_height

    property bool checked: false
    property real img_width: 16
    property real img_height: 16
    property string img_on: "qrc:/compoments/base/Image/checkbox-on@2x.png"
    property string img_off: "qrc:/compoments/base/Image/checkbox-off@2x.png"
    readonly property alias image: img

    signal clicked()

    Image {
        id: img
        width: root.img_width
        height: root.img_height
        anchors.centerIn: parent
        source: root.checked ? root.img_on : root.img_off
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
