import QtQuick 2.15
import Zandoril.Theme 1.0

// A centred invitation with a picture and two lines: the label list with no
// labels yet (a click makes one) and the safe box with no password.
Rectangle {
    id: root
    implicitWidth: 320
    implicitHeight: column.implicitHeight + 40
    radius: 8
    color: Theme.transparent
    border.width: showBorder ? 1 : 0
    border.color: Theme.lineColor

    property bool showBorder: true
    property string icon: "qrc:/compoments/base/Image/oper/new_label_fg@2x.png"
    property string title: qsTr("Click New label.")
    property string subTitle: qsTr("Build labels to efficiently respond to file usage demands.")
    // What follows the two lines (the safe box puts its button there).
    default property alias extra: column.data
    signal clicked()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 12
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: root.icon
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.title
            color: Theme.textColor
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        Text {
            width: parent.width
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.subTitle
            color: Theme.textColor3
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
}
