import QtQuick 2.15
import Zandoril.Theme 1.0

// Entry of a 4-digit code: four cells over a hidden input that takes the keys.
Item {
    id: root
    width: 4 * codeW + 3 * margin
    height: 40

    property bool hasFinish: false
    property bool hasReset: false
    property real codeW: 40
    property real margin: 10
    property int num: 0
    property int emptyCount: 0
    readonly property alias input: input

    signal codeFinishAction(string code)

    // Emptying a masked input leaves its cursor where it was, after the last
    // cell, where no digit fits: the next entry starts at the first cell.
    function setTextFocus() {
        hasReset = true
        finishTimer.stop()
        input.inputMask = "9999"
        input.text = ""
        input.cursorPosition = 0
        hasFinish = false
        num = 0
        input.forceActiveFocus()
    }

    TextInput {
        id: input
        width: 1
        height: 1
        opacity: 0
        inputMask: "9999"
        onTextChanged: {
            var code = text.replace(/[^0-9]/g, "")
            var k = code.length
            if (k === 4 && root.hasFinish)
                return
            root.hasFinish = false
            root.num = k
            if (k === 4) {
                root.hasFinish = true
                finishTimer.restart()
            }
            if (k === 0) {
                root.emptyCount += 1
                if (root.emptyCount >= 2) {
                    if (root.hasReset)
                        root.hasReset = false
                    else if (typeof sg_toast !== "undefined")
                        sg_toast.info(qsTr("Input 4 number safe code"))
                    root.emptyCount = 0
                }
            } else {
                root.emptyCount = 0
            }
        }
    }

    Timer {
        id: finishTimer
        interval: 100
        onTriggered: {
            var code = input.text.replace(/[^0-9]/g, "")
            if (code.length === 4)
                root.codeFinishAction(code)
        }
    }

    Row {
        spacing: root.margin
        Repeater {
            model: 4
            SKCodeNumView {
                width: root.codeW
                height: 40
                showType: index < root.num ? 1 : (index === root.num ? 0 : -1)
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: input.forceActiveFocus()
    }
}
