import QtQuick 2.15
import Zandoril.Theme 1.0

// The toast: a message at the top of its parent. A text longer than the
// widest box wraps onto more lines; none is cut.
Item {
    id: root
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    y: boxTop
    width: box.width
    height: box.height
    z: 100
    visible: show

    property string text: ""
    property int showTime: 3000
    property bool show: false
    property string type: "success"
    // Time the box takes to slide back before it hides.
    property int hideDelay: 200
    property real boxTop: 50

    readonly property var kinds: ({
        "info": { border: "#FAECD8", color: "#E6A23C", icon: "qrc:/compoments/base/Image/message/info@2x.png" },
        "success": { border: "#E1F3D8", color: "#67C23A", icon: "qrc:/compoments/base/Image/message/success@2x.png" },
        "error": { border: "#FDE2E2", color: "#F56C6C", icon: "qrc:/compoments/base/Image/message/error@2x.png" }
    })
    readonly property var kind: kinds[type] !== undefined ? kinds[type] : kinds["success"]
    readonly property alias boxWidth: box.width
    readonly property alias boxHeight: box.height
    readonly property int lineCount: msg.lineCount

    function info(msg, time) {
        showMsg("info", msg, time)
    }
    // A device's answer may carry no text: the success then says so in the
    // client's own words rather than showing a bare tick.
    function success(msg, time) {
        showMsg("success", msg ? msg : qsTr("Operation Successfully."), time)
    }
    function error(msg, time) {
        showMsg("error", msg, time)
    }

    function showMsg(kindName, msg, time) {
        var seconds = (time === undefined || time === null) ? 3 : time
        text = msg === undefined ? "" : msg
        type = kindName
        var ms = seconds * 1000
        hideTimer.stop()
        show = true
        boxTop = 80
        // Each showing gets its whole time, also over a toast still shown:
        // words said again, or in its place, are there long enough to read.
        showTime = ms
        displayTimer.restart()
    }

    Behavior on boxTop {
        NumberAnimation { duration: 200 }
    }

    Timer {
        id: displayTimer
        interval: root.showTime
        onTriggered: {
            root.boxTop = 50
            hideTimer.restart()
        }
    }
    Timer {
        id: hideTimer
        interval: root.hideDelay
        onTriggered: root.show = false
    }

    Rectangle {
        id: box
        readonly property int maxWidth: 600
        // 50 high for one line; each further line adds its own height.
        height: Math.max(50, msg.height + 28)
        width: Math.max(300, Math.min(maxWidth, icon.width + msg.implicitWidth + 40))
        radius: 5
        color: Theme.colorWhite
        border.color: root.kind.border
        clip: true

        Image {
            id: icon
            width: 24
            height: 24
            source: root.kind.icon
            anchors.left: parent.left
            anchors.leftMargin: 15
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: msg
            objectName: "toastText"
            text: root.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 16
            color: root.kind.color
            wrapMode: Text.Wrap
            width: box.width - icon.width - 40
            anchors.left: icon.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
