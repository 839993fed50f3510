import QtQuick 2.15
import "../file/Page"

// The counts of the page on top of the public-group stack.
CellStatusBar {
    objectName: "pubGroupStatus"
    property var page: null
    totalNum: page ? page.totalNum : 0
    loadNum: page ? page.loadNum : 0
    selectNum: page ? page.selectNum : 0
}
