import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "Page"

// The folder browser of the device: one level per opened folder of the disk
// chosen in the disk switcher.
Page {
    id: allPage
    objectName: "allPage"
    background: Rectangle { color: Theme.transparent }

    // The device's disk list (the device page's instance of the disks).
    property var diskM: typeof sg_diskModel !== "undefined" ? sg_diskModel : null
    property bool table_view: menu.isGrid
    readonly property alias dataPanel: panel
    // Files dropped on the page go to the folder of the level on top.
    readonly property var dropFolder: panel.dropFolder

    Common { id: common }

    BreadcrumbNavHelper {
        id: bcn
        onPushIndex: function(index) { panel.goBackIndex(index) }
        onSearchData: function(keyword, hasSearch) { panel.searchData(keyword, hasSearch) }
        onIsSearchChanged: if (!isSearch) menu.clearQueryText()
    }

    // The root crumb follows the language, as every text shown does.
    readonly property string rootCrumb: qsTr("All")
    onRootCrumbChanged: bcn.renameRoot(rootCrumb)
    Component.onCompleted: bcn.append(rootCrumb)

    header: PG_MenuPanel {
        id: menu
        showBtn: true
        showUp: true
        onNewFolder: panel.newFolder()
        onSearchKeyValue: function(value) { bcn.search(value) }
        onSearchCleared: bcn.endSearch()
        onRefershData: panel.refresh()
    }

    PG_DataPanel {
        id: panel
        anchors.fill: parent
        tab: common.FTN_ALL
        bcnHelper: bcn
        diskM: allPage.diskM
        isGrid: allPage.table_view

        header: PG_BreadCAndDiskPanel {
            pathM: bcn
            diskM: allPage.diskM
            zr: typeof zrTab !== "undefined" && zrTab ? zrTab.zrDevice : null
            right_visible: allPage.diskM !== null && allPage.diskM.diskNum > 0 && bcn.count <= 1
            onLoad: panel.refresh()
            onPopIndex: function(index) { bcn.popIndex(index) }
            onPop: bcn.pop()
        }
    }
}
