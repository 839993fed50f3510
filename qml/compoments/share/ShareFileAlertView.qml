import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../base"
import "../base/Dialog"
import "../device"

// "Choose share users": everybody on the device, or chosen groups and users.
// The answer is {accessIds, isPublic}; the callbacks run once.
SKBaseAlertView {
    id: root
    objectName: "shareFileAlert"
    content_width: 540
    content_height: 400

    property bool toAll: true
    readonly property alias candidates: candidates

    function show() {
        choose(true)
        candidates.loadData()
        showAction()
        isShow = true
        opacity = 1
    }
    function choose(all) {
        toAll = all
        if (all)
            candidates.clearAllSelect()
    }
    function finish(ok) {
        isShow = false
        opacity = 0
        var cb = ok ? accepted : rejected
        accepted = null
        rejected = null
        if (typeof cb !== "function")
            return
        if (ok) {
            var data = candidates.getSelectData()
            data.isPublic = root.toAll
            cb(data)
        } else {
            cb()
        }
    }

    ShareFileModel {
        id: candidates
        objectName: "shareCandidates"
        zr: zrTab.zrDevice
    }

    bodyArea: Item {
        AlertHeadView {
            id: head
            width: parent.width
            title: qsTr("Choose share users")
            showClose: true
            onClicked: root.finish(false)
        }
        Row {
            id: choices
            anchors.top: head.bottom
            anchors.topMargin: 12
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16
            Repeater {
                model: [{ "all": true, "t": qsTr("Share to all"), "tip": qsTr("Share to all device users") },
                        { "all": false, "t": qsTr("Share to user"), "tip": qsTr("Share to some device users") }]
                Rectangle {
                    objectName: modelData.all ? "choiceAll" : "choiceUsers"
                    width: 200
                    height: 34
                    radius: 4
                    border.width: 1
                    border.color: root.toAll === modelData.all ? Theme.themeColor : Theme.borderColor
                    color: root.toAll === modelData.all ? Theme.cellSelectColor : Theme.transparent
                    BaseText {
                        anchors.centerIn: parent
                        text: modelData.t
                        color: root.toAll === modelData.all ? Theme.themeColor : Theme.textColor
                    }
                    ToolTip.visible: tipArea.containsMouse
                    ToolTip.text: modelData.tip
                    MouseArea {
                        id: tipArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.choose(modelData.all)
                    }
                }
            }
        }
        Item {
            id: content
            anchors.top: choices.bottom
            anchors.topMargin: 12
            anchors.bottom: buttons.top
            x: 20
            width: parent.width - 40
            Image {
                anchors.centerIn: parent
                visible: root.toAll
                width: 96
                height: 96
                source: "qrc:/compoments/base/Image/default/default_group@2x.png"
            }
            GridView {
                id: grid
                objectName: "shareCandidateGrid"
                anchors.fill: parent
                visible: !root.toAll
                clip: true
                cellWidth: width / 2
                cellHeight: 50
                model: candidates
                ScrollBar.vertical: ScrollBar {}
                delegate: Item {
                    width: grid.cellWidth
                    height: grid.cellHeight
                    SKImgCheckBox {
                        id: box
                        anchors.verticalCenter: parent.verticalCenter
                        checked: $Selected
                        onClicked: candidates.multiSelect(index)
                    }
                    Row {
                        id: heads
                        anchors.left: box.right
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: -10
                        Repeater {
                            model: $UserHeads.slice(0, 5)
                            HeadImage {
                                width: 30
                                height: 30
                                url: modelData
                            }
                        }
                    }
                    BaseText {
                        anchors.left: heads.right
                        anchors.leftMargin: 10
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: $UserName
                    }
                    MouseArea {
                        anchors.fill: parent
                        anchors.leftMargin: 24
                        onClicked: candidates.multiSelect(index)
                    }
                }
            }
        }
        DialogButton {
            id: buttons
            anchors.bottom: parent.bottom
            width: parent.width
            textYes: qsTr("OK")
            textCancel: qsTr("Cancel")
            enableYes: root.toAll || candidates.isCheck
            onYes: root.finish(true)
            onCancel: root.finish(false)
        }
    }
}
