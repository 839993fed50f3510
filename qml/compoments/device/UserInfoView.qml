import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"
import "../base/js/selection.js" as Selection

// The selected user: picture, editable nick name, used size, join time, the
// access switch, and the actions the viewer may take on this user.
Item {
    id: root
    objectName: "userInfoView"
    property var model
    property var info: ({})

    readonly property bool manager: info.isPermission === true
    readonly property int auth: info.isAuth !== undefined ? info.isAuth : 0
    readonly property bool owner: info.owerUser !== undefined && info.owerUser !== 0
    readonly property bool applying: manager && auth === -1
    readonly property bool authorisedUser: manager && auth === 1 && !owner
    readonly property bool released: manager ? (auth !== -1 && auth !== 1) : auth === 0

    Connections {
        target: root.model
        function onUserInfoChanged() {
            root.info = root.model.userInfo
            nickName.text = root.info.markName || ""
        }
    }

    // Owner change, unbinding and clearing need the security code. With none
    // set yet, it is set first and the action ends there: the user starts it
    // again once the device has the code. The action acts on the user
    // selected when it was started, whatever the list does meanwhile.
    function guarded(question, title, modelAction) {
        if (model.hasSetSafeCode()) {
            confirmWithCode(question, title, Selection.held(root.model, modelAction))
            return
        }
        sg_alert.show(qsTr("Device set safe code tip"), qsTr("Tip"))
        sg_alert.conform = function() {
            sg_safeCodeView.setSafeCode = function(code) { root.model.setSafeCode(code) }
            sg_safeCodeView.show(0, "")
        }
    }
    function confirmWithCode(question, title, action) {
        sg_alert.show(question, title)
        sg_alert.conform = function() {
            sg_safeCodeView.checkSafeCode = function(code) { action(code) }
            sg_safeCodeView.show(2, title)
        }
    }

    Column {
        x: 24
        width: parent.width - 48
        spacing: 12

        BaseText {
            text: qsTr("User_info")
            font.bold: true
        }
        HeadImage {
            width: 64
            height: 64
            url: root.info.headImg || ""
            Image {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                width: 18
                height: 18
                visible: root.released || root.owner
                source: root.released ? "qrc:/compoments/device/images/released_badge@2x.png"
                                      : "qrc:/compoments/device/images/owner_badge@2x.png"
            }
        }
        Item {
            width: parent.width
            height: 40
            BaseText {
                id: nickTitle
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("nick_name")
                color: Theme.textColor3
            }
            BaseField {
                id: nickName
                objectName: "nickNameField"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 200
                height: 28
                maximumLength: 20
                horizontalAlignment: Text.AlignRight
                // Only Return counts; leaving the field sends nothing.
                Keys.onReturnPressed: finish()
                Keys.onEnterPressed: finish()
                function finish() {
                    if (text.trim() === "")
                        text = root.info.markName || ""
                    else
                        root.model.setUserAlias(text)
                    focus = false
                    root.forceActiveFocus()
                }
            }
        }
        DataLineText {
            width: parent.width
            visible: !root.applying
            title: qsTr("user_size")
            value: root.info.userStore || ""
        }
        DataLineText {
            width: parent.width
            title: qsTr("join_time")
            value: root.info.joinTime || ""
        }
        DataLineSwitchView {
            objectName: "exteralSwitch"
            width: parent.width
            visible: root.authorisedUser
            title: qsTr("access_auth")
            value: qsTr("remote_access_device")
            active: root.info.exteralDevice === 1
            onCheckClick: function(checked) { root.model.setAuthorExteral(checked) }
        }
        Flow {
            width: parent.width
            spacing: 12
            SKButton {
                objectName: "agreeButton"
                visible: root.applying
                text: qsTr("Agree")
                onClicked: root.model.confirmBind(true)
            }
            SKButton {
                objectName: "rejectButton"
                visible: root.applying
                isWhite: true
                text: qsTr("Reject")
                onClicked: root.model.confirmBind(false)
            }
            SKButton {
                objectName: "setOwnerButton"
                visible: root.authorisedUser
                isWhite: true
                text: qsTr("set_ower")
                onClicked: root.guarded(qsTr("Are you sure set this user ower ?"), qsTr("set_ower"),
                                        function(code) { root.model.setOwerUser(code) })
            }
            SKButton {
                objectName: "unbindUserButton"
                visible: root.authorisedUser
                isWhite: true
                text: qsTr("dis_ower")
                onClicked: root.guarded(qsTr("Are you sure unbind user ?"), qsTr("dis_ower"),
                                        function(code) { root.model.unBindUser(code) })
            }
            SKButton {
                objectName: "clearDataButton"
                visible: root.manager && root.released
                isWhite: true
                text: qsTr("Clear Data")
                onClicked: root.guarded(qsTr("Are you sure clear current user data ?"), qsTr("Clear Data"),
                                        function(code) { root.model.clearUserData(code) })
            }
        }
    }
}
