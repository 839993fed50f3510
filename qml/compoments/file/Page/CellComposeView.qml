import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0

// The rows of a file list as a list or a grid, with what a click, a right
// click, the check box and a double click do to the list, and the list's
// context menu and the tool bar that floats over it while rows are selected.
Item {
    id: root

    property var ml: null
    // The rows let go of (under the select-all cover's picture of them).
    property bool rowsHeld: false
    // false: a list; true: a grid.
    property bool table_view: false
    // The rows' tooltips name their third value as the list's column head does.
    property string sizeHeading: ""
    property real topMargin: 0
    property real bottomMargin: 0
    property real leftMargin: 0
    // The page whose operations the menus call.
    property var panel: null
    property Component rightMenu: null
    property Component popupMenu: null
    readonly property bool menuOpen: menuLoader.item ? menuLoader.item.opened : false
    signal doubleClicked(int index)

    function scrollTop() { body.item.scrollTop() }
    function scrollBottom() { body.item.scrollBottom() }
    function positionViewAtIndex(index, mode) {
        if (body.item)
            body.item.positionViewAtIndex(index, mode)
    }
    // Brings a row to the middle and selects it.
    function scrollToIndex(index) {
        positionViewAtIndex(index, ListView.Center)
        root.ml.singleSelect(index, true)
    }
    function showRightMenu() {
        if (menuLoader.item)
            menuLoader.item.show(root.panel)
    }

    function clicked(index) {
        root.ml.singleSelect(index)
        root.ml.menuType = 2
    }
    function rightClicked(index) {
        root.ml.singleSelect(index, true)
        showRightMenu()
    }
    function checked(index) {
        root.ml.multiSelect(index)
        root.ml.menuType = 2
    }
    function cellDoubleClicked(index) {
        root.ml.singleSelect(index, true)
        root.doubleClicked(index)
    }

    Component {
        id: listComponent
        CellListView {
            rows: root.ml
            held: root.rowsHeld
            delegate: CellListItem {
                width: ListView.view.width
                sizeHeading: root.sizeHeading
                selected: model["$Selected"] === true
                fileIcon: model["$FileThumbUrl"] || ""
                fileType: model["$FileType"] || 0
                fileName: model["$FileName"] || ""
                fileSize: String(model["$FileSize"] === undefined ? "" : model["$FileSize"])
                modifyTime: model["$FileTime"] || ""
                isLove: model["$FileIsLove"] === true
                isShare: model["$FileIsShare"] === true
                isLabel: model["$FileIsLabel"] === true
                onCellClicked: root.clicked(index)
                onCellRightClicked: root.rightClicked(index)
                onCheckClicked: root.checked(index)
                onCellDoubleClicked: root.cellDoubleClicked(index)
            }
        }
    }
    Component {
        id: gridComponent
        CellGridView {
            rows: root.ml
            held: root.rowsHeld
            delegate: CellGridItem {
                sizeHeading: root.sizeHeading
                selected: model["$Selected"] === true
                fileIcon: model["$FileThumbUrl"] || ""
                fileType: model["$FileType"] || 0
                fileName: model["$FileName"] || ""
                fileSize: String(model["$FileSize"] === undefined ? "" : model["$FileSize"])
                modifyTime: model["$FileTime"] || ""
                isLove: model["$FileIsLove"] === true
                isShare: model["$FileIsShare"] === true
                isLabel: model["$FileIsLabel"] === true
                onCellClicked: root.clicked(index)
                onCellRightClicked: root.rightClicked(index)
                onCheckClicked: root.checked(index)
                onCellDoubleClicked: root.cellDoubleClicked(index)
            }
        }
    }

    Loader {
        id: body
        anchors.fill: parent
        anchors.topMargin: root.topMargin
        anchors.bottomMargin: root.bottomMargin
        anchors.leftMargin: root.leftMargin
        active: root.ml !== null
        sourceComponent: root.table_view ? gridComponent : listComponent
    }

    Loader {
        id: popupLoader
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.floatingBarGap
        sourceComponent: root.popupMenu
        visible: root.ml !== null && root.ml.selectNum > 0 && !root.menuOpen
        onLoaded: item.oper = Qt.binding(function() { return root.panel })
    }

    Loader {
        id: menuLoader
        sourceComponent: root.rightMenu
    }
}
