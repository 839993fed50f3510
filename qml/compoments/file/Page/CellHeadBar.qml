import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Theme 1.0
import "../../base"

// The bar above the rows: the select-all box, and the sortable columns in the
// list view.
Rectangle {
    id: root
    height: Theme.cellHeadHeight
    color: Theme.transparent

    property bool isAll: false
    property bool isLable: false
    // What the third column shows: a count of files on the label list, else a size.
    readonly property string thirdHeading: root.isLable ? qsTr("file_num") : qsTr("file_size")
    property int count: 0
    property bool isGrid: false
    property bool isSort: false
    property int sortType: 0 // 1 name, 2 created, 3 modified, 4 size; 0 none

    signal checkClicked()
    signal sortClicked(bool isSort, int sortType)

    Row {
        anchors.fill: parent
        Item {
            width: 40
            height: parent.height
            Image {
                anchors.centerIn: parent
                width: 20
                height: 20
                source: root.isAll ? "qrc:/compoments/file/images/check_on@2x.png"
                                   : "qrc:/compoments/file/images/check_off@2x.png"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.checkClicked()
            }
        }
        CellSortText {
            width: parent.width - 40 - (root.isGrid ? 0 : 280)
            height: parent.height
            text: root.count > 0 ? qsTr("Selected %1 Item").arg(CountText.grouped(root.count))
                                 : (root.isGrid ? qsTr("all_select") : qsTr("file_name"))
            isSort: root.isSort
            showIcon: !root.isGrid && root.count === 0 && root.sortType === 1
            onClicked: root.isGrid ? root.checkClicked() : root.sortClicked(!root.isSort, 1)
        }
        CellSortText {
            width: 170
            height: parent.height
            visible: !root.isGrid
            text: qsTr("file_time")
            isSort: root.isSort
            showIcon: root.sortType === 3
            onClicked: root.sortClicked(!root.isSort, 3)
        }
        CellSortText {
            width: 110
            height: parent.height
            visible: !root.isGrid
            text: root.thirdHeading
            isSort: root.isSort
            showIcon: root.sortType === 4
            onClicked: root.sortClicked(!root.isSort, 4)
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.lineColor
    }
}
