import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "Page"

// A storage the device reaches (a Samba share, a USB disk or an SD card): one
// level per opened folder of the storage chosen in the disk switcher, which
// shows while the switcher has storages and the path is at its root.
Page {
    id: extPage
    background: Rectangle { color: Theme.transparent }

    property string rootCrumb: ""
    property string tab: ""
    property var diskM: null
    readonly property alias dataPanel: panel
    readonly property alias crumbs: bcn

    Common { id: common }

    BreadcrumbNavHelper {
        id: bcn
        onPushIndex: function(index) { panel.goBackIndex(index) }
    }

    // The root crumb follows the language, as every text shown does.
    onRootCrumbChanged: bcn.renameRoot(extPage.rootCrumb)
    Component.onCompleted: bcn.append(extPage.rootCrumb)

    header: PG_MenuPanel {
        id: menu
        search_visible: false
        onRefershData: panel.refresh()
    }

    PG_DataPanel {
        id: panel
        anchors.fill: parent
        tab: extPage.tab
        bcnHelper: bcn
        diskM: extPage.diskM
        isGrid: menu.isGrid

        header: PG_BreadCAndDiskPanel {
            pathM: bcn
            diskM: extPage.diskM
            zr: typeof zrTab !== "undefined" && zrTab ? zrTab.zrDevice : null
            right_visible: extPage.diskM !== null && extPage.diskM.diskNum > 0 && bcn.count <= 1
            onLoad: panel.refresh()
            onPopIndex: function(index) { bcn.popIndex(index) }
            onPop: bcn.pop()
        }
    }
}
