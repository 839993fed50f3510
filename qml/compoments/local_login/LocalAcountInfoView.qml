import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"
import "../base/Dialog"

// What a local (offline) account is, where it helps and how to open one. "I
// Know" marks it read; the close button leaves it to be shown again.
SKBaseAlertView {
    id: root
    objectName: "localAcountInfoView"
    content_width: 760
    content_height: 540

    signal nextPage(bool isOpen)

    // Opened from a help button: counts as read at once.
    function show2() {
        zrSdk.isReadLocalAcountInfo = true
        show()
    }

    bodyArea: Item {
        AlertHeadView {
            id: head
            width: parent.width
            title: qsTr("Local Acount")
            showClose: true
            onClicked: {
                root.dissmis()
                root.nextPage(false)
            }
        }
        Flickable {
            anchors.top: head.bottom
            anchors.bottom: foot.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 20
            clip: true
            contentHeight: body.height
            Column {
                id: body
                width: parent.width
                spacing: 10
                GuideText { text: qsTr("Local Acount") }
                BaseText {
                    width: parent.width
                    text: qsTr("Local_acount_info")
                    textFormat: Text.RichText
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                    color: Theme.textColor2
                }
                GuideText { text: qsTr("Applicable Scene") }
                BaseText {
                    width: parent.width
                    text: qsTr("Applicable_scene_info1")
                    textFormat: Text.RichText
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                    color: Theme.textColor2
                }
                BaseText {
                    width: parent.width
                    text: qsTr("Applicable_scene_info2")
                    textFormat: Text.RichText
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                    color: Theme.textColor2
                }
                GuideText { text: qsTr("How to open") }
                GuideRow {
                    width: parent.width
                    texts: [qsTr("local_guide1_tip"), qsTr("local_guide2_tip"), qsTr("local_guide3_tip"),
                        qsTr("local_guide4_tip")]
                }
            }
        }
        AlertFootView {
            id: foot
            anchors.bottom: parent.bottom
            width: parent.width
            SKButton {
                objectName: "localInfoKnow"
                anchors.right: parent.right
                anchors.rightMargin: 15
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("I Know")
                onClicked: {
                    zrSdk.isReadLocalAcountInfo = true
                    root.dissmis()
                    root.nextPage(true)
                }
            }
        }
    }
}
