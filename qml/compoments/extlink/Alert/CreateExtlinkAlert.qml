import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../../base"
import "extlinkcheck.js" as Check

// Creates a link for the chosen device entries: a title and an optional code.
ExtDialog {
    id: root
    objectName: "createExtlinkAlert"
    title: qsTr("Create Extlink")
    okEnabled: titleField.text !== "" && !answer.waiting

    readonly property alias titleField: titleField
    readonly property alias codeField: codeField
    property string refusal: ""
    signal created(string title, string code)
    // Set by the file list that opens the dialog; called with (title, code).
    property var accepted: null
    // Set after a show, as accepted is: the list that makes the link. OK then
    // leaves the dialog open until that list answers; a success closes it, a
    // refusal leaves the title and code typed.
    property var answerFrom: null
    readonly property alias waiting: answer.waiting

    function show() {
        showEmpty()
    }

    function showEmpty() {
        answer.stop()
        answerFrom = null
        titleField.text = ""
        codeField.text = ""
        refusal = ""
        open()
        titleField.forceActiveFocus()
    }

    accept: function() {
        if (!Check.isCode(codeField.text)) {
            refusal = qsTr("input correct extractedCode")
            if (typeof sg_toast !== "undefined")
                sg_toast.info(refusal)
            return false
        }
        root.created(titleField.text, codeField.text)
        const title = titleField.text
        const code = codeField.text
        const hand = function() {
            if (typeof root.accepted === "function")
                root.accepted(title, code)
        }
        if (!root.answerFrom) {
            hand()
            return true
        }
        answer.send(root.answerFrom, hand)
        return false
    }

    SKAnswerWait {
        id: answer
        onAnswered: function(success) {
            if (success)
                root.close()
            else
                titleField.forceActiveFocus()
        }
    }
    onClosed: {
        answer.stop()
        answerFrom = null
    }

    Grid {
        x: Theme.margin
        columns: 2
        rowSpacing: 12
        columnSpacing: Theme.spacing
        verticalItemAlignment: Grid.AlignVCenter
        Text {
            width: 90
            text: qsTr("extlink title")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.textColor2
        }
        BaseField {
            id: titleField
            objectName: "titleField"
            width: root.width - 2 * Theme.margin - 100
            height: 30
            maximumLength: 32
            placeholderText: qsTr("Input Creating Extlink Title")
            disableRightMenu: true
        }
        Text {
            width: 90
            text: qsTr("extlink code")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.textColor2
        }
        BaseField {
            id: codeField
            objectName: "codeField"
            width: root.width - 2 * Theme.margin - 100
            height: 30
            maximumLength: 4
            placeholderText: qsTr("Input Creating Extlink ExtractedCode")
            disableRightMenu: true
        }
    }
}
