import QtQuick 2.15
import Zandoril.Theme 1.0
import "qrc:/compoments/base"
import "qrc:/compoments/base/Dialog"
import "qrc:/compoments/base/CodeView"

// Buttons, check boxes, text, inputs, code entry and the dialog parts.
Rectangle {
    id: root
    width: 1272
    height: 760
    color: Theme.backgroundColor

    QtObject {
        id: sg_toast
        function info(msg) {}
    }
    readonly property bool settled: true

    Flow {
        x: 6
        y: 6
        width: parent.width - 12
        spacing: 6

        GalleryCell {
            title: "SKButton"
            height: 130
            Column {
                x: 10; y: 8; spacing: 8
                Row {
                    spacing: 10
                    SKButton { text: "OK"; height: 30 }
                    SKButton { text: "Cancel"; isWhite: true; height: 30 }
                    SKButton { text: "Disabled"; enabled: false; height: 30 }
                }
                SKButton { text: "Download to this computer"; height: 30 }
            }
        }
        GalleryCell {
            title: "SKIconButton / SKImgButton / SKTextButton"
            height: 130
            Column {
                x: 10; y: 8; spacing: 8
                Row {
                    spacing: 10
                    SKIconButton { icon_url: "qrc:/compoments/base/Image/nav_close@2x.png"; width: 30; height: 30; icon_width: 18; icon_height: 18 }
                    SKIconButton { icon_url: "qrc:/compoments/base/Image/search@2x.png"; width: 30; height: 30; icon_width: 20; icon_height: 20; background_color: Theme.darkGray; radius: 5 }
                    SKImgButton { img_src: "qrc:/compoments/base/Image/btn_folder@2x.png"; btn_txt: "New Folder"; height: 30 }
                    SKImgButton { img_src: "qrc:/compoments/base/Image/btn_folder@2x.png"; btn_txt: "Disabled"; height: 30; enabled: false }
                }
                Row {
                    spacing: 10
                    SKTextButton { text: "Rename" }
                    SKTextButton { text: "Hovered"; isState: 1 }
                }
            }
        }
        GalleryCell {
            title: "SKIconMenu / SKLinkButton / SKLabelButton / SKIconLink"
            height: 130
            Column {
                x: 10; y: 8; spacing: 6
                Row {
                    spacing: 10
                    SKIconMenu { width: 120; text: "Selected"; selected: true
                                 img_on: "qrc:/compoments/base/Image/cell/cell_disk@2x.png"; img_off: img_on }
                    SKIconMenu { width: 120; text: "Normal"
                                 img_on: "qrc:/compoments/base/Image/cell/cell_usb@2x.png"; img_off: img_on }
                }
                Row {
                    spacing: 14
                    SKLinkButton { text: "Forgot password?" }
                    SKLinkButton { text: "No underline"; hiddenLine: true; link_color: Theme.themeColor }
                    SKLabelButton { label_txt: "Label button"; label_color: Theme.textColor2 }
                }
                SKIconLink { height: 30; link_txt: "Documents"; icon_url: "qrc:/compoments/base/Image/breadcrumb/breadcrumb.png" }
            }
        }
        GalleryCell {
            title: "SKIconCheckBox / SKImgCheckBox"
            height: 110
            Column {
                x: 10; y: 6; spacing: 4
                SKIconCheckBox { text: "Default Download Path"; checked: true }
                SKIconCheckBox { text: "Also delete the files on the device" }
                Row {
                    spacing: 10
                    SKImgCheckBox { checked: true }
                    SKImgCheckBox { checked: false }
                }
            }
        }
        GalleryCell {
            title: "BaseText (English, translated, Chinese)"
            height: 110
            Column {
                x: 10; y: 6; spacing: 4
                BaseText { text: "The quick brown fox jumps over the lazy dog" }
                BaseText {
                    width: 300
                    text: "An elided line that is far too long to fit into the width it was given"
                }
                BaseText {
                    objectName: "chineseText"
                    text: "中文显示：设备管理与文件传输"
                    font.pixelSize: 16
                }
            }
        }
        GalleryCell {
            title: "BaseInput / BaseField"
            height: 110
            Column {
                x: 10; y: 8; spacing: 8
                Rectangle {
                    width: 380; height: 30; border.color: Theme.borderColor
                    BaseInput { anchors.fill: parent; anchors.leftMargin: 6; placeholderText: "BaseInput placeholder" }
                }
                Row {
                    spacing: 10
                    BaseField { width: 185; height: 30; text: "Holiday photos" }
                    BaseField { width: 185; height: 30; placeholderText: "Set Download Path" }
                }
            }
        }
        GalleryCell {
            title: "SKInputTextButton / SKTextAreaButton"
            height: 150
            Column {
                x: 10; y: 8; spacing: 8
                SKInputTextButton { width: 380; text: "notes.txt" }
                SKTextAreaButton { width: 380; height: 80; text: "A remark that runs over more than one line so that the text area has to wrap the words." }
            }
        }
        GalleryCell {
            title: "SKLineTextEdit / SKPasswordEdit"
            height: 150
            Column {
                x: 10; y: 0; spacing: 0
                SKLineTextEdit { width: 380 }
                SKLineTextEdit { width: 380; text: "someone@example.com" }
                SKPasswordEdit { width: 380; text: "secret-pass" }
            }
        }
        GalleryCell {
            title: "SKSearch / SKPasswordEdit (empty)"
            height: 150
            Column {
                x: 10; y: 8; spacing: 8
                SKSearch { }
                SKSearch { value: "holiday" }
                SKPasswordEdit { width: 380 }
            }
        }
        GalleryCell {
            title: "SKCodeView / SKCodeNumView"
            height: 110
            Row {
                x: 10; y: 10; spacing: 30
                SKCodeView { id: code }
                Row {
                    spacing: 8
                    SKCodeNumView { showType: -1 }
                    SKCodeNumView { showType: 0 }
                    SKCodeNumView { showType: 1 }
                }
            }
        }
        GalleryCell {
            title: "DialogTitle / DialogButton / AlertFootView"
            height: 170
            Item {
                anchors.fill: parent
                DialogTitle { width: parent.width; anchors.top: parent.top; txtTitle: "Rename" }
                AlertFootView { width: parent.width; y: 50 }
                DialogButton { width: parent.width; anchors.bottom: parent.bottom; enableYes: true }
            }
        }
        GalleryCell {
            title: "AlertHeadView / HeadBackButton"
            height: 170
            Column {
                width: parent.width; spacing: 10
                AlertHeadView { width: parent.width; title: "Local account"; showBack: true; showHelp: true; showClose: true }
                AlertHeadView { width: parent.width; title: "Without controls" }
                HeadBackButton { x: 15; height: 30; showBack: true; text: "Back to the list" }
            }
        }
    }

    Component.onCompleted: code.input.text = "12"
}
