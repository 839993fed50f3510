import QtQuick 2.15

// The favourite, share and label marks of a file, right to left; as wide as
// the marks shown. Placed by hand: a positioner in every cell costs more.
Item {
    id: root
    width: (isLove ? 17 : 0) + (isShare ? 17 : 0) + (isLabel ? 17 : 0) - (isLove || isShare || isLabel ? 3 : 0)
    height: width > 0 ? 14 : 0

    property bool isLove: false
    property bool isShare: false
    property bool isLabel: false

    Image {
        x: root.width - 14
        width: 14
        height: 14
        visible: root.isLove
        source: visible ? "qrc:/compoments/file/images/tag_love@2x.png" : ""
    }
    Image {
        x: root.width - 14 - (root.isLove ? 17 : 0)
        width: 14
        height: 14
        visible: root.isShare
        source: visible ? "qrc:/compoments/file/images/tag_share@2x.png" : ""
    }
    Image {
        x: 0
        width: 14
        height: 14
        visible: root.isLabel
        source: visible ? "qrc:/compoments/file/images/tag_label@2x.png" : ""
    }
}
