import QtQuick 2.15
import Zandoril.Theme 1.0

// The upload button of the file pages' tool panel, with its drop-down of
// "Upload File" and "Upload Folder".
Rectangle {
    id: root
    width: 90
    height: 26
    radius: 5
    color: Theme.darkblue
    clip: true

    property bool isGroup: false
    // The device session (upload right and its notice); the pages set it.
    property var session: typeof zrTab !== "undefined" ? zrTab : null
    property bool accepting: true

    signal upFileClicked()
    signal upFolderClicked()

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        visible: !mouse.pressed
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Theme.darkblue3 }
            GradientStop { position: 1.0; color: Theme.darkblue }
        }
    }

    Image {
        id: icon
        width: 14
        height: 14
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: label.left
        anchors.rightMargin: 5
        source: "qrc:/compoments/menu/images/upload@2x.png"
    }

    Text {
        id: label
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 10
        text: qsTr("Upload")
        textFormat: Text.PlainText
        color: Theme.colorWhite
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: {
            if (!root.accepting)
                return
            if (root.session && root.session.noUploadPower && !root.isGroup) {
                root.session.showNoUploadAlertView()
                return
            }
            root.accepting = false
            dropDown.open()
        }
    }

    // Accepts clicks again 50 ms after the drop-down closed, so the click that
    // closes it does not open it again.
    Timer {
        id: reopen
        interval: 50
        onTriggered: root.accepting = true
    }

    UpRightMenuView {
        id: dropDown
        x: (root.width - width) / 2
        y: root.height + 5
        onClosed: reopen.restart()
        onUpFileClicked: root.upFileClicked()
        onUpFolderClicked: root.upFolderClicked()
    }
}
