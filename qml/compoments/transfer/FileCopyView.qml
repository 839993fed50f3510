import QtQuick 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../base"

// The floating notice of the copies the device runs by itself: how many are
// left, or that one failed (a click opens the failed copies). It polls while
// copies run and a few times after, then waits for the next connection, copy
// or retry.
Item {
    id: root
    objectName: "fileCopyView"
    width: 270
    height: 50
    visible: false

    property alias zr: copyModel.zr
    readonly property alias copyModel: copyModel
    // Time between two polls (tests shorten it).
    property int pollInterval: 3000
    property int tryNum: 0
    // Called with no argument to open the failed copies.
    property var openFailList: null
    // The user closed the failure notice: it stays closed until a copy runs
    // again, not back at every poll and connection.
    property bool failureDismissed: false

    signal stopped()

    function start() {
        copyModel.loadData()
    }

    CopyFileModel {
        id: copyModel
        // fileNum counts the running copies; a failed one waits in the list
        // after the others end, and is still shown. Once the user closed the
        // failure, only running copies bring the notice back.
        onHasFileChanged: {
            if (isError && !(root.failureDismissed && hasFile)) {
                root.tryNum += 1
                if (root.tryNum <= 3)
                    poll.restart()
                errorLine.visible = true
                runLine.visible = false
                root.visible = !root.failureDismissed
            } else if (hasFile) {
                root.tryNum = 0
                if (!isError)
                    root.failureDismissed = false
                errorLine.visible = false
                runLine.visible = true
                poll.restart()
                root.visible = true
            } else {
                root.visible = false
                root.failureDismissed = false
                root.tryNum += 1
                if (root.tryNum <= 3) {
                    poll.restart()
                } else {
                    poll.stop()
                    root.tryNum = 0
                }
            }
        }
    }

    Timer {
        id: poll
        objectName: "copyPoll"
        interval: root.pollInterval
        onTriggered: copyModel.loadData()
    }

    Rectangle {
        id: box
        anchors.fill: parent
        radius: Theme.radius
        color: Theme.colorWhite
    }
    DropShadow {
        anchors.fill: box
        source: box
        radius: 8
        samples: 17
        color: Qt.rgba(0, 0, 0, 0.15)
    }

    Row {
        id: runLine
        objectName: "copyRunning"
        anchors.left: parent.left
        anchors.leftMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        BusyIndicator {
            width: 22
            height: 22
            running: runLine.visible && root.visible
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "copyRunningText"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("copying file, remain %1", "", copyModel.fileNum).arg("<font color=\"" + Theme.themeColor + "\">"
                                                      + copyModel.fileNum + "</font>")
            textFormat: Text.StyledText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.textColor
        }
    }

    Item {
        id: errorLine
        objectName: "copyFailed"
        visible: false
        anchors.left: parent.left
        anchors.leftMargin: 15
        anchors.right: close.left
        height: parent.height
        Image {
            id: errorIcon
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/compoments/transfer/Image/copy_error@2x.png"
        }
        SKCutText {
            objectName: "copyFailedText"
            anchors.left: errorIcon.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Failed to copy files")
            textFormat: Text.StyledText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.textColor
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                if (typeof root.openFailList === "function")
                    root.openFailList()
            }
        }
    }

    TS_IconButton {
        id: close
        objectName: "copyClose"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        icon_src: "qrc:/compoments/transfer/Image/ts_close@2x.png"
        onClicked: {
            // Nothing runs when only failures are left: closing only hides them.
            if (errorLine.visible) {
                root.failureDismissed = true
                root.visible = false
                return
            }
            if (typeof sg_alert === "undefined")
                return
            sg_alert.show(qsTr("Cancel_copy_msg_tip"), qsTr("Cancel Copy"))
            sg_alert.conform = function() {
                copyModel.stopAllCopyFile()
                root.visible = false
                root.stopped()
            }
        }
    }
}
