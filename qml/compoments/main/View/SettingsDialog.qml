import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../../base"
import "../../base/Dialog"

// The client's settings: the language (the whole window follows at once),
// the download folder and the cache. Each change applies when it is made.
Popup {
    id: root
    objectName: "settingsDialog"
    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    z: 99
    width: 460
    padding: 0
    modal: true
    Overlay.modal: Rectangle { color: Theme.maskColor }
    focus: true
    closePolicy: Popup.CloseOnEscape

    readonly property real labelWidth: 110

    signal yes()
    signal cancel()

    function show() {
        // The size is what clearing would free now.
        zrSdk.calcCached()
        open()
    }
    function chooseLanguage(language) {
        zrSdk.language = language
    }

    background: Rectangle {
        color: Theme.colorWhite
        radius: Theme.radius
    }

    SKFileChooser {
        id: pathChooser
        objectName: "downPathChooser"
        title: qsTr("Select Down Path")
        selectFolder: true
        startFolder: urlOf(zrSdk.downloadPath)
        // The folder set here is also what the save question offers next: a
        // folder picked there earlier must not outlive the user's new choice.
        onChosen: function(urls) {
            zrSdk.downloadPath = urls[0]
            zrSdk.setSavePath(zrSdk.downloadPath, false)
        }
    }

    component RowLabel: SKCutText {
        width: root.labelWidth
        height: 30
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: Theme.textColor
    }

    contentItem: Column {
        // The keyboard is in the dialog from its opening, and Escape, from
        // wherever it is inside, does what the close button does.
        focus: true
        Keys.onEscapePressed: {
            root.close()
            root.cancel()
        }
        DialogTitle {
            width: root.width
            txtTitle: qsTr("Setting")
            onClicked: {
                root.close()
                root.cancel()
            }
        }
        Column {
            x: Theme.margin
            width: root.width - 2 * Theme.margin
            topPadding: 20
            bottomPadding: 20
            spacing: 16

            Row {
                RowLabel {
                    text: qsTr("Language")
                }
                SKIconCheckBox {
                    objectName: "languageChinese"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 110
                    text: qsTr("Chinese")
                    img_on: "qrc:/compoments/base/Image/radio_on@2x.png"
                    img_off: "qrc:/compoments/base/Image/radio_off@2x.png"
                    checked: zrSdk.language === "zh_CN"
                    onClicked: root.chooseLanguage("zh_CN")
                }
                SKIconCheckBox {
                    objectName: "languageEnglish"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("English")
                    img_on: "qrc:/compoments/base/Image/radio_on@2x.png"
                    img_off: "qrc:/compoments/base/Image/radio_off@2x.png"
                    checked: zrSdk.language !== "zh_CN"
                    onClicked: root.chooseLanguage("en")
                }
            }
            Row {
                spacing: Theme.spacing
                RowLabel {
                    text: qsTr("Download Path")
                }
                BaseField {
                    objectName: "downloadPathField"
                    width: parent.parent.width - root.labelWidth - browse.width - Theme.spacing * 2
                    height: 30
                    readOnly: true
                    text: zrSdk.downloadPath
                }
                SKButton {
                    id: browse
                    objectName: "browseButton"
                    height: 30
                    isWhite: true
                    text: qsTr("Browser")
                    onClicked: pathChooser.show()
                }
            }
            Row {
                spacing: Theme.spacing
                RowLabel {
                    text: qsTr("Cached")
                }
                Text {
                    objectName: "cachedSize"
                    width: parent.parent.width - root.labelWidth - clear.width - Theme.spacing * 2
                    height: 30
                    verticalAlignment: Text.AlignVCenter
                    text: mainWindow.fileSizeformat(zrSdk.cachedSize)
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: Theme.textColor
                }
                SKButton {
                    id: clear
                    objectName: "clearButton"
                    height: 30
                    isWhite: true
                    text: qsTr("Clear")
                    onClicked: zrSdk.clearCached()
                }
            }
        }
        Rectangle {
            width: root.width
            height: 1
            color: Theme.lineColor
        }
        Item {
            width: root.width
            height: 56
            SKButton {
                objectName: "settingsOk"
                anchors.right: parent.right
                anchors.rightMargin: Theme.margin
                anchors.verticalCenter: parent.verticalCenter
                height: 30
                text: qsTr("OK")
                onClicked: {
                    root.close()
                    root.yes()
                }
            }
        }
    }
}
