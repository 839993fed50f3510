import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../../base"
import "extlinkcheck.js" as Check

// Reports a received link: a mainland mobile number, a kind and a reason.
ExtDialog {
    id: root
    objectName: "reportExtlinkAlert"
    title: qsTr("Report Extlink")
    okEnabled: phoneField.text !== "" && reasonArea.text !== ""

    readonly property alias phoneField: phoneField
    readonly property alias typeBox: typeBox
    readonly property alias reasonArea: reasonArea
    // The information toast a refused form shows (last one, for tests).
    property string refusal: ""
    signal reported(string phone, int type, string reason)

    function showEmpty() {
        phoneField.text = ""
        reasonArea.text = ""
        typeBox.currentIndex = 0
        refusal = ""
        open()
    }

    accept: function() {
        if (!Check.isPhone(phoneField.text) || reasonArea.text === "") {
            refusal = qsTr("input correct content")
            if (typeof sg_toast !== "undefined")
                sg_toast.info(refusal)
            return false
        }
        root.reported(phoneField.text, typeBox.currentIndex + 1, reasonArea.text)
        return true
    }

    Grid {
        x: Theme.margin
        columns: 2
        rowSpacing: 12
        columnSpacing: Theme.spacing
        verticalItemAlignment: Grid.AlignVCenter
        Text {
            width: 90
            text: qsTr("extlink report phone")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.textColor2
        }
        BaseField {
            id: phoneField
            objectName: "phoneField"
            width: root.width - 2 * Theme.margin - 100
            height: 30
            maximumLength: 14
            placeholderText: qsTr("Input Your Phone")
            disableRightMenu: true
        }
        Text {
            width: 90
            text: qsTr("extlink report type")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.textColor2
        }
        ComboBox {
            id: typeBox
            objectName: "typeBox"
            width: root.width - 2 * Theme.margin - 100
            height: 30
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            model: [qsTr("PoliticalSensitive"), qsTr("SexualExcitement"), qsTr("BloodyViolence"), qsTr("Other")]
            // In the look of the text fields beside it.
            background: Rectangle {
                radius: 5
                border.width: 1
                border.color: typeBox.activeFocus || typeBox.popup.visible ? Theme.themeColor : Theme.borderColor
                color: Theme.colorWhite
            }
            contentItem: SKCutText {
                leftPadding: 8
                rightPadding: typeBox.indicator.width + 8
                text: typeBox.displayText
                textFormat: Text.PlainText
                font: typeBox.font
                color: Theme.textColor
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            indicator: Image {
                x: typeBox.width - width - 10
                y: (typeBox.height - height) / 2
                width: 10
                height: 10
                source: "qrc:/compoments/file/images/sort_arrow@2x.png"
            }
            delegate: ItemDelegate {
                width: typeBox.width
                height: 30
                highlighted: typeBox.highlightedIndex === index
                contentItem: Text {
                    leftPadding: 0
                    text: modelData
                    textFormat: Text.PlainText
                    font: typeBox.font
                    color: highlighted ? Theme.normalblue : Theme.textColor
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    color: highlighted ? Qt.rgba(45 / 255, 164 / 255, 1, 0.06) : Theme.colorWhite
                }
            }
            popup: Popup {
                y: typeBox.height + 2
                width: typeBox.width
                implicitHeight: contentItem.implicitHeight + 4
                padding: 2
                contentItem: ListView {
                    clip: true
                    implicitHeight: contentHeight
                    model: typeBox.popup.visible ? typeBox.delegateModel : null
                    currentIndex: typeBox.highlightedIndex
                }
                background: Rectangle {
                    radius: 5
                    border.width: 1
                    border.color: Theme.frameLine
                    color: Theme.colorWhite
                }
            }
        }
        Text {
            width: 90
            text: qsTr("extlink report reason")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            color: Theme.textColor2
        }
        TextArea {
            id: reasonArea
            objectName: "reasonArea"
            width: root.width - 2 * Theme.margin - 100
            height: 80
            wrapMode: TextEdit.Wrap
            placeholderText: qsTr("Input Report Reason")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontPixel
            background: Rectangle {
                border.width: 1
                border.color: reasonArea.activeFocus ? Theme.themeColor : Theme.borderColor
                radius: 5
            }
        }
    }
}
