import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"
import "../base/Dialog"

// The image captcha of the computer's verification: the instruction, the
// picture with its clicks, a refresh of the clicks and "Verify".
SKBaseAlertView {
    id: root
    content_width: 440
    content_height: 360

    property string des: ""
    property string baseImg: ""
    // accepted (of the base view) is called once with the click JSON on "Verify".
    readonly property var imgView: bodyItem ? bodyItem.imgView : null

    function open(text, img) {
        des = text
        baseImg = img
        show()
        if (imgView)
            imgView.clear()
    }

    function verify() {
        if (!imgView || imgView.points.length !== 3)
            return
        var json = imgView.answer()
        var action = accepted
        accepted = null
        dissmis()
        if (action)
            action(json)
    }

    bodyArea: Component {
        Item {
            readonly property alias imgView: img

            AlertHeadView {
                id: head
                width: parent.width
                title: qsTr("Img_code_verify")
                showClose: true
                onClicked: root.dissmis()
            }
            BaseText {
                id: desText
                objectName: "captchaDes"
                anchors.top: head.bottom
                anchors.topMargin: 14
                anchors.left: img.left
                anchors.right: refresh.left
                text: root.des
                wrapMode: Text.WordWrap
                elide: Text.ElideNone
                maximumLineCount: 2
            }
            SKIconButton {
                id: refresh
                objectName: "captchaRefresh"
                anchors.right: img.right
                anchors.verticalCenter: desText.verticalCenter
                width: 24
                height: 24
                icon_width: 18
                icon_height: 18
                icon_url: "qrc:/compoments/login/images/img_refresh.png"
                onClicked: img.clear()
            }
            VerifyImgView {
                id: img
                objectName: "verifyImgView"
                anchors.top: desText.bottom
                anchors.topMargin: 12
                anchors.horizontalCenter: parent.horizontalCenter
                baseImg: root.baseImg
            }
            SKButton {
                objectName: "captchaVerify"
                anchors.top: img.bottom
                anchors.topMargin: 16
                anchors.horizontalCenter: parent.horizontalCenter
                width: 160
                auto_mini_width: 160
                height: 36
                text: qsTr("Verify")
                enabled: img.points.length === 3
                onClicked: root.verify()
            }
        }
    }
}
