import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import Zandoril.Model 1.0
import "../../base"
import "../../base/js/selection.js" as Selection

// The links of a browser's first level: received links (link mode) or the
// user's own links on the device (device mode, with visit counts).
Rectangle {
    id: root
    objectName: "extlinkListPage"
    color: Theme.colorWhite

    property alias zr: linkModel.zr
    property bool deviceMode: false
    property bool myExtlink: false
    property bool isSort: false
    property int sortType: 0
    // Dialogs of the page that holds this list.
    property var checkAlert: null
    property var shareAlert: null
    readonly property alias model: linkModel
    readonly property alias list: listView
    readonly property alias feedback: feedback

    signal openLink(var link)

    function refershData() {
        linkModel.resetData()
    }
    function addExtlink(url) {
        linkModel.addExtlink(url)
    }

    ExtlinkListModel {
        id: linkModel
        deviceMode: root.deviceMode
        isSort: root.isSort
        sortType: root.sortType
        onIsSortChanged: resetData()
        onSortTypeChanged: resetData()
        onExtractedCodeExtlink: function(value) {
            if (root.checkAlert)
                root.checkAlert.showFor(value)
        }
        // A link whose code no keychain kept opens once it is given again.
        onCodeChecked: function(link) { root.openLink(link) }
        onCodeAnswered: function(shareId, ok, message) {
            if (root.checkAlert)
                root.checkAlert.answered(shareId, ok, message)
        }
        onShowShareAlert: function(info, img) {
            if (root.shareAlert)
                root.shareAlert.showFor(info, img)
        }
    }
    ExtlinkFeedback {
        id: feedback
        model: linkModel
        onBusy: function(on) { on ? busyView.show() : busyView.dissmis() }
    }
    Connections {
        target: root.checkAlert
        ignoreUnknownSignals: true
        function onChecked(url, code) { linkModel.checkExtlink(url, code) }
    }
    Connections {
        target: root.shareAlert
        ignoreUnknownSignals: true
        function onShared(type) { linkModel.shareExtlink(type) }
    }

    Rectangle {
        id: header
        width: parent.width
        height: Theme.cellHeadHeight
        color: Theme.backgroundColor
        Row {
            x: 20
            height: parent.height
            HeadText { width: root.nameWidth; text: qsTr("extlink_name") }
            HeadText { width: root.ownerWidth; text: qsTr("extlink_user") }
            HeadText { width: root.urlWidth; text: qsTr("extlink_url") }
            HeadText { width: root.timeWidth; text: qsTr("extlink_create_time") }
        }
    }
    readonly property real nameWidth: Math.max(160, (width - 20 - 120 - 140 - 80) * 0.4)
    readonly property real ownerWidth: 120
    readonly property real urlWidth: Math.max(120, (width - 20 - 120 - 140 - 80) * 0.6)
    readonly property real timeWidth: 140

    component HeadText: SKCutText {
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixel
        color: Theme.textColor3
    }
    component CellText: SKCutText {
        height: Theme.cellHeight
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixel
        color: Theme.textColor
    }

    ListView {
        id: listView
        objectName: "linkList"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: linkModel
        ScrollBar.vertical: ScrollBar {}
        delegate: Rectangle {
            id: cell
            width: listView.width
            height: Theme.cellHeight
            color: model.$Selected ? Theme.cellSelectColor : hover.containsMouse ? Theme.backgroundColor_hover
                                                                                : Theme.colorWhite
            MouseArea {
                id: hover
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: function(mouse) {
                    linkModel.singleSelect(index, mouse.button === Qt.RightButton)
                }
                onDoubleClicked: {
                    linkModel.singleSelect(index, true)
                    if (!linkModel.askCode(index))
                        root.openLink(linkModel.get())
                }
            }
            Row {
                x: 20
                height: parent.height
                Item {
                    width: root.nameWidth
                    height: parent.height
                    Image {
                        id: icon
                        width: 28
                        height: 28
                        anchors.verticalCenter: parent.verticalCenter
                        source: "qrc:/compoments/extlink/Image/extlink_link@2x.png"
                    }
                    Column {
                        anchors.left: icon.right
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        SKCutText {
                            width: parent.width
                            text: model.$Name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontPixel
                            color: Theme.textColor
                        }
                        SKCutText {
                            width: parent.width
                            visible: root.myExtlink
                            text: model.$UserVisitTime
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontPixelSmall
                            color: Theme.textColor3
                        }
                    }
                }
                CellText { width: root.ownerWidth; text: model.$Owner }
                CellText { width: root.urlWidth - 10; text: model.$Url; color: Theme.textColor2 }
                Item { width: 10; height: 1 }
                CellText { width: root.timeWidth; text: model.$CreateTime; color: Theme.textColor2 }
                Row {
                    height: parent.height
                    spacing: 4
                    AbstractButton {
                        objectName: "shareButton"
                        width: 28
                        height: 28
                        anchors.verticalCenter: parent.verticalCenter
                        contentItem: Image { source: "qrc:/compoments/extlink/Image/extlink_share@2x.png"; fillMode: Image.PreserveAspectFit }
                        onClicked: {
                            linkModel.singleSelect(index, true)
                            linkModel.operateShare(index)
                        }
                    }
                    AbstractButton {
                        objectName: "deleteButton"
                        width: 28
                        height: 28
                        anchors.verticalCenter: parent.verticalCenter
                        contentItem: Image { source: "qrc:/compoments/extlink/Image/extlink_delete@2x.png"; fillMode: Image.PreserveAspectFit }
                        onClicked: root.askRemove(index)
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                x: 20
                width: parent.width - 40
                height: 1
                color: Theme.lineColor
            }
        }
    }

    // The question holds the link it was opened for, by id: a link put in on
    // top while it is open moves the rows, never what OK deletes.
    function askRemove(row) {
        linkModel.singleSelect(row, true)
        var held = linkModel.selectionSnapshot()
        if (!linkModel.holdsRows(held))
            return
        var remove = Selection.held(linkModel, function() { linkModel.operateRemove(-1) }, held)
        if (typeof sg_alert === "undefined") {
            remove()
            return
        }
        sg_alert.conform = remove
        // Titled by what it does; the risk is owned by the button that deletes.
        sg_alert.show(qsTr("Are you Sure Delete it?"), qsTr("Delete share link"), qsTr("I know the risk"))
    }

    SKDefaultView {
        objectName: "emptyView"
        anchors.centerIn: listView
        visible: feedback.emptyState !== 0 && listView.count === 0
        icon_name: "extlink"
        text: feedback.emptyMessage
    }
    SKLoadView {
        id: busyView
        anchors.fill: listView
    }
}
