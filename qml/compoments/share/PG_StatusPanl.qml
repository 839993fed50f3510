import QtQuick 2.15
import "../file/Page"

// The counts of the Share tab's list on top.
CellStatusBar {
    objectName: "shareStatus"
    property var ml: null
    totalNum: ml ? ml.fileNum : 0
    loadNum: ml ? ml.loadFileNum : 0
    selectNum: ml ? ml.selectNum : 0
}
