import QtQuick 2.15
import Zandoril.Theme 1.0
import "../main/View"
import "../base"

// The menu column of a device's home page: one entry per kind of content the
// device offers, and the device size below them.
Rectangle {
    id: root
    objectName: "hpMenuPanel"
    color: Theme.colorWhite

    // The session of the tab.
    property var tab: null
    property string current: ""
    readonly property alias entries: entryModel

    signal chosen(string name, string page, string title)

    function flag(key) {
        return root.tab && root.tab.menuType ? root.tab.menuType[key] === true : false
    }
    function shown(entry) {
        var type = root.tab ? root.tab.deivceType : 0
        switch (entry.name) {
        case "all":
            return true
        case "safeBox":
        case "samba":
            return type !== 1 && flag(entry.name)
        case "smartDown":
            return !(root.tab && root.tab.isPCDevice) && flag(entry.name)
        default:
            return flag(entry.name)
        }
    }
    function badge(name) {
        if (name === "usb" && root.tab && root.tab.isUsbPlug)
            return qsTr("Plug in")
        if (name === "extlink" && zrSdk.newTips.dsMenuExtlink === true)
            return qsTr("New")
        return ""
    }
    function titleOf(name) {
        for (var i = 0; i < entryModel.count; ++i) {
            if (entryModel.get(i).name === name)
                return entryTitle(entryModel.get(i).key)
        }
        return ""
    }

    // Entry names are the menu flags' keys; "all" has no flag. The titles are
    // kept untranslated and translated where shown, so that they follow a
    // change of language.
    ListModel {
        id: entryModel
        Component.onCompleted: {
            append({ "name": "all", "page": "AllPage", "key": QT_TR_NOOP("hp_all") })
            append({ "name": "photo", "page": "PicturePage", "key": QT_TR_NOOP("hp_photo") })
            append({ "name": "video", "page": "VideoPage", "key": QT_TR_NOOP("hp_video") })
            append({ "name": "audio", "page": "MusicPage", "key": QT_TR_NOOP("hp_music") })
            append({ "name": "doc", "page": "DocPage", "key": QT_TR_NOOP("hp_doc") })
            append({ "name": "tag", "page": "LabelPage", "key": QT_TR_NOOP("hp_tag") })
            append({ "name": "collection", "page": "CollectPage", "key": QT_TR_NOOP("hp_love") })
            append({ "name": "safeBox", "page": "SafeBoxPage", "key": QT_TR_NOOP("hp_safe_box") })
            append({ "name": "extlink", "page": "ExtlinkPage", "key": QT_TR_NOOP("hp_extlink") })
            append({ "name": "recycle", "page": "RecyclePage", "key": QT_TR_NOOP("hp_trash") })
            append({ "name": "smartDown", "page": "SmartDownPage", "key": QT_TR_NOOP("hp_smart_down") })
            // Not translated.
            append({ "name": "samba", "page": "SambaPage", "key": "" })
            append({ "name": "usb", "page": "UsbPage", "key": QT_TR_NOOP("hp_usb") })
        }
    }
    function entryTitle(key) {
        return key === "" ? "Samba" : qsTr(key)
    }

    Column {
        id: column
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 2

        Repeater {
            model: entryModel
            delegate: Rectangle {
                id: entry
                objectName: "hpEntry_" + model.name
                width: column.width
                height: visible ? 36 : 0
                visible: root.shown(model)
                readonly property bool selected: root.current === model.name
                color: selected ? Theme.cellSelectColor : area.containsMouse ? Theme.backgroundColor_hover
                                                                            : "transparent"
                Rectangle {
                    visible: entry.selected
                    width: 3
                    height: parent.height
                    color: Theme.themeColor
                }
                SKCutText {
                    anchors.left: parent.left
                    anchors.leftMargin: 24
                    anchors.right: badgeBox.visible ? badgeBox.left : parent.right
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.entryTitle(model.key)
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: entry.selected ? Theme.themeColor : Theme.textColor
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
                Rectangle {
                    id: badgeBox
                    readonly property string text: root.badge(model.name)
                    visible: text !== ""
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: badgeText.implicitWidth + 10
                    height: 16
                    radius: 8
                    color: Theme.errorText
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: badgeBox.text
                        color: Theme.colorWhite
                        font.pixelSize: 10
                    }
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.chosen(model.name, model.page, root.entryTitle(model.key))
                }
            }
        }
    }

    DeviceSizeView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 20
        size: root.tab ? root.tab.deviceSize : ({})
    }
}
