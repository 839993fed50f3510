import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../base"

// The check list of the session's menu flags. Nothing opens it (the button
// that would is not shown), and the session keeps its flags as they are: a
// click only asks for the opposite of the row's shown state.
Popup {
    id: root
    objectName: "hpMenuPop"
    width: 200
    padding: Theme.padding

    // The session of the tab.
    property var tab: null
    // The home page's entries: name (the flag's key) and title.
    property var entries: null
    readonly property var keys: ["photo", "video", "audio", "doc", "tag", "collection", "safeBox", "recycle",
                                 "smartDown", "samba", "usb", "extlink"]

    function flag(key) {
        return root.tab && root.tab.menuType ? root.tab.menuType[key] === true : false
    }
    function shown(key) {
        var type = root.tab ? root.tab.deivceType : 0
        if (key === "safeBox" || key === "samba")
            return type !== 1
        if (key === "smartDown")
            return type > 0
        if (key === "extlink")
            return root.tab ? root.tab.isExtlinkPlug === true : false
        return true
    }

    contentItem: Column {
        spacing: 2
        Repeater {
            model: root.entries
            delegate: Item {
                readonly property int flagIndex: root.keys.indexOf(model.name)
                width: parent ? parent.width : 0
                height: visible ? 28 : 0
                visible: flagIndex >= 0 && root.shown(model.name)
                SKImgCheckBox {
                    id: box
                    anchors.verticalCenter: parent.verticalCenter
                    checked: root.flag(model.name)
                }
                BaseText {
                    anchors.left: box.right
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    // The entries carry the untranslated title the menu panel shows.
                    text: model.key === "" ? "Samba" : qsTranslate("HP_MenuPanel", model.key)
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (root.tab) root.tab.setMenuKeyValue(flagIndex, !box.checked)
                }
            }
        }
    }
}
