import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0

// A link browser: tool bar, crumbs, and a stack whose first page lists links
// and whose later pages show a link's contents, one per opened level.
Rectangle {
    id: root
    color: Theme.backgroundColor

    property bool deviceMode: false
    property var service: null
    property var thumbService: null
    property bool myExtlink: false
    property var addAlert: null
    property var checkAlert: null
    property var reportAlert: null
    property var shareAlert: null
    // The contents pages share this sort; the pages offer no control for it.
    property int sortType: 3
    property bool isSort: false
    property bool isGrid: false
    property bool isSearch: false
    property int searchIndex: 0
    readonly property alias stack: bodyPanel
    readonly property alias nav: navView
    readonly property alias tool: toolView
    readonly property var linkList: bodyPanel.depth > 0 ? bodyPanel.get(0) : null

    function openAdd(url) {
        if (root.addAlert)
            root.addAlert.showWith(url)
    }
    function back() {
        if (bodyPanel.depth < 2)
            return
        bodyPanel.pop()
        navView.pop()
    }
    function backTo(index) {
        if (index < 0 || index >= bodyPanel.depth - 1)
            return
        bodyPanel.pop(bodyPanel.get(index))
        navView.popTo(index)
    }
    function openLevel(link, folder, name) {
        navView.push(name)
        bodyPanel.push(filePage, {"extlinkItem": link, "fileItem": folder})
    }

    ExtToolView {
        id: toolView
        objectName: "extToolView"
        width: parent.width
        showAdd: !root.deviceMode && bodyPanel.depth === 1
        showReport: !root.deviceMode && bodyPanel.depth > 1
        onAddClicked: root.openAdd("")
        onReportClicked: {
            if (root.reportAlert)
                root.reportAlert.showEmpty()
        }
        onRefreshClicked: {
            if (bodyPanel.currentItem)
                bodyPanel.currentItem.refershData()
        }
    }
    ExtNavView {
        id: navView
        objectName: "extNavView"
        anchors.top: toolView.bottom
        width: parent.width
        onBackClicked: root.back()
        onCrumbClicked: function(index) { root.backTo(index) }
        title: qsTr("Extlink")
        Component.onCompleted: push(title)
    }
    ExtBodyPanel {
        id: bodyPanel
        objectName: "extBodyPanel"
        anchors.top: navView.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        initialItem: listPage
    }

    Connections {
        target: root.addAlert
        ignoreUnknownSignals: true
        function onAdded(url) {
            if (root.linkList)
                root.linkList.addExtlink(url)
        }
    }
    Connections {
        target: root.reportAlert
        ignoreUnknownSignals: true
        function onReported(phone, type, reason) {
            if (bodyPanel.depth > 1)
                bodyPanel.currentItem.model.reportExtlink(phone, type, reason)
        }
    }

    Component {
        id: listPage
        ExtlinkListPage {
            zr: root.service
            deviceMode: root.deviceMode
            myExtlink: root.myExtlink
            checkAlert: root.checkAlert
            shareAlert: root.shareAlert
            onOpenLink: function(link) { root.openLevel(link, ({}), link.title) }
        }
    }
    Component {
        id: filePage
        ExtlinkFileListPage {
            zr: root.service
            thumb: root.thumbService
            deviceMode: root.deviceMode
            sortType: root.sortType
            isSort: root.isSort
            onOpenFolderPage: function(folder) { root.openLevel(extlinkItem, folder, folder.name) }
        }
    }
}
