import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../"
import "../../../base"

// A date-grouped media list: one header per day with its select-all box and
// file count, and under it that day's files as a list or a grid. The host sets
// `model` to a GroupListModel and provides `dataPage` (its fileOpen()).
ListView {
    id: root
    clip: true
    focus: true

    property bool table_view: false
    property Component listDelegate: null
    property Component gridDelegate: null
    signal fileOpen()

    ScrollBar.vertical: SKScrollBar {}

    onContentYChanged: if (atYEnd && model) model.fetchGroup()

    function dayText(ms) {
        if (typeof mainWindow !== "undefined" && mainWindow)
            return mainWindow.formatTimeString(ms, "yyyy-MM-dd")
        return Qt.formatDate(new Date(Number(ms)), "yyyy-MM-dd")
    }
    function act(section, index, kind) {
        if (kind === "click") {
            section.singleSelect(index)
            section.menuType = 2
        } else if (kind === "right") {
            section.singleSelect(index, true)
            section.menuType = 1
        } else if (kind === "check") {
            section.multiSelect(index)
            section.menuType = 2
        } else {
            section.singleSelect(index, true)
            section.menuType = 2
            if (typeof dataPage !== "undefined" && dataPage)
                dataPage.fileOpen()
        }
    }

    section.property: "$SectionName"
    section.criteria: ViewSection.FullString
    section.labelPositioning: ViewSection.CurrentLabelAtStart | ViewSection.InlineLabels
    section.delegate: Rectangle {
        id: header
        width: root.width
        height: 30
        color: Theme.backgroundColor
        readonly property var parts: section.split("_")
        readonly property int row: parseInt(parts[1])

        SKImgCheckBox {
            id: box
            objectName: "groupHeaderCheck"
            anchors.left: parent.left
            anchors.leftMargin: Theme.margin
            anchors.verticalCenter: parent.verticalCenter
            img_width: Theme.cellHeadIconHeight
            img_height: Theme.cellHeadIconHeight
            checked: parseInt(header.parts[3]) !== 0
            onClicked: {
                root.model.multiSelect(header.row)
                root.model.menuType = 2
            }
        }
        BaseText {
            id: title
            anchors.left: box.right
            anchors.leftMargin: Theme.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: root.dayText(header.parts[0]) + " (" + parseInt(header.parts[2]) + ")"
        }
        Rectangle {
            anchors.left: title.right
            anchors.leftMargin: Theme.margin
            anchors.right: parent.right
            anchors.rightMargin: Theme.margin
            anchors.verticalCenter: parent.verticalCenter
            height: 1
            color: Theme.splitLine
        }
    }

    delegate: Item {
        id: day
        width: root.width
        height: root.table_view ? grid.contentHeight : list.contentHeight
        readonly property var sectionModel: model["$FileItemModel"]

        ListView {
            id: list
            anchors.fill: parent
            visible: !root.table_view
            interactive: false
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.table_view ? null : day.sectionModel
            delegate: CellListItem {
                width: list.width
                selected: model["$Selected"] === true
                fileIcon: model["$FileThumbUrl"] || ""
                fileName: model["$FileName"] || ""
                fileSize: model["$FileSize"] || ""
                modifyTime: model["$FileTime"] || ""
                isLove: model["$FileIsLove"] === true
                isShare: model["$FileIsShare"] === true
                onCellClicked: root.act(day.sectionModel, index, "click")
                onCellRightClicked: root.act(day.sectionModel, index, "right")
                onCheckClicked: root.act(day.sectionModel, index, "check")
                onCellDoubleClicked: root.act(day.sectionModel, index, "open")
            }
        }
        GridView {
            id: grid
            anchors.fill: parent
            anchors.leftMargin: Theme.margin - Theme.spacing
            visible: root.table_view
            interactive: false
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            cellWidth: 125
            cellHeight: 120
            model: root.table_view ? day.sectionModel : null
            delegate: CellGridItem {
                selected: model["$Selected"] === true
                fileIcon: model["$FileThumbUrl"] || ""
                fileName: model["$FileName"] || ""
                fileSize: model["$FileSize"] || ""
                modifyTime: model["$FileTime"] || ""
                isLove: model["$FileIsLove"] === true
                isShare: model["$FileIsShare"] === true
                onCellClicked: root.act(day.sectionModel, index, "click")
                onCellRightClicked: root.act(day.sectionModel, index, "right")
                onCheckClicked: root.act(day.sectionModel, index, "check")
                onCellDoubleClicked: root.act(day.sectionModel, index, "open")
            }
        }
    }
}
