import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "Page"

// A file page of one list: menu bar, breadcrumb bar and the stack of the
// list's data views (the view file is named after the tab).
Page {
    id: listPage
    background: Rectangle { color: Theme.transparent }

    property string tab: ""
    property bool startGrid: false
    property bool showUp: false
    property bool showBtn: false
    property string btnIcon: "qrc:/compoments/file/images/new_folder@2x.png"
    property string btnTitle: qsTr("New Folder")
    property bool searchable: true
    // Searches push the media search view instead of another level of the list.
    property bool mediaSearch: false
    readonly property alias dataPanel: panel
    readonly property alias crumbs: bcn
    signal action()

    Common { id: common }

    BreadcrumbNavHelper {
        id: bcn
        onPushIndex: function(index) { panel.goBackIndex(index) }
        onSearchData: function(keyword, hasSearch) {
            if (listPage.mediaSearch)
                panel.searchPageData(keyword, hasSearch)
            else
                panel.searchData(keyword, hasSearch)
        }
        onIsSearchChanged: if (!isSearch) menu.clearQueryText()
    }

    // The root crumb follows the language, as every text shown does.
    onTitleChanged: bcn.renameRoot(listPage.title)
    Component.onCompleted: {
        bcn.append(listPage.title)
        menu.isGrid = listPage.startGrid
    }

    header: PG_MenuPanel {
        id: menu
        showBtn: listPage.showBtn
        showUp: listPage.showUp
        btn_icon: listPage.btnIcon
        btn_title: listPage.btnTitle
        search_visible: listPage.searchable
        onNewFolder: listPage.action()
        onSearchKeyValue: function(value) { bcn.search(value) }
        onSearchCleared: bcn.endSearch()
        onRefershData: panel.refresh()
    }

    PG_DataPanel {
        id: panel
        anchors.fill: parent
        tab: listPage.tab
        bcnHelper: bcn
        isGrid: menu.isGrid

        header: PG_BreadCPanel {
            pathM: bcn
            onLoad: panel.refresh()
            onPopIndex: function(index) { bcn.popIndex(index) }
            onPop: bcn.pop()
        }
    }
}
