import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "../base"
import "../main/View"
import "../main/js/devicepages.js" as DevicePages

// A device's home page: the menu of the device's content on the left, the
// chosen page on the right, with a loading overlay the pages use.
Item {
    id: homePage
    objectName: "homePage"

    readonly property alias menuPanel: menuPanel
    readonly property alias content: content
    readonly property alias homeLoading: homeLoading
    property string currentPage: ""
    // Where files dropped on the home tab go: the folder of the page it shows.
    readonly property var dropFolder: content.item && content.item.dropFolder !== undefined
                                      ? content.item.dropFolder : undefined

    // Shows the page of a menu entry; pages not in this version yet show the
    // "coming soon" page under the entry's title.
    function choose(name, page, title) {
        // The all-files page showing a folder keeps it: the entry is only marked.
        if (name === "all" && isDropFolder()) {
            menuPanel.current = name
            return
        }
        menuPanel.current = name
        if (name === "samba" || name === "usb")
            resetDiskList(name)
        if (name === "extlink")
            zrSdk.clearNewTip(NewTipsModel.DeviceSubMenuExtlink)
        currentPage = page
        var url = DevicePages.url(page)
        if (url !== "") {
            content.setSource(url)
        } else {
            content.setSource("qrc:/compoments/main/View/ComingPage.qml", { "title": title })
        }
    }
    function chooseAll() {
        menuPanel.current = ""
        choose("all", "AllPage", menuPanel.titleOf("all"))
    }
    function isDropFolder() {
        return typeof sg_drop_view !== "undefined" && !sg_drop_view.isRoot(dropFolder)
    }
    function resetDiskList(name) {
        if (typeof mainPage !== "undefined" && typeof mainPage.resetDiskList === "function")
            mainPage.resetDiskList(name)
    }

    HP_MenuPanel {
        id: menuPanel
        width: Theme.tabMenuWidth
        height: parent.height
        tab: zrTab
        onChosen: function(name, page, title) { homePage.choose(name, page, title) }
    }
    Rectangle {
        id: split
        anchors.left: menuPanel.right
        width: 1
        height: parent.height
        color: Theme.lineColor
    }
    Item {
        anchors.left: split.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        Loader {
            id: content
            objectName: "homeContent"
            anchors.fill: parent
        }
        SKLoadView {
            id: homeLoading
        }
    }

    HPMenuPop {
        id: menuPop
        tab: zrTab
        entries: menuPanel.entries
    }

    Component.onCompleted: chooseAll()
}
