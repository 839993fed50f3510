import QtQuick 2.15

// The favourite, share and label marks of a file, right to left.
Row {
    spacing: 3
    layoutDirection: Qt.RightToLeft

    property bool isLove: false
    property bool isShare: false
    property bool isLabel: false

    Image { width: 14; height: 14; visible: parent.isLove; source: "qrc:/compoments/file/images/tag_love@2x.png" }
    Image { width: 14; height: 14; visible: parent.isShare; source: "qrc:/compoments/file/images/tag_share@2x.png" }
    Image { width: 14; height: 14; visible: parent.isLabel; source: "qrc:/compoments/file/images/tag_label@2x.png" }
}
