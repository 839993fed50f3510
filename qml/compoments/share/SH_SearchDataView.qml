import QtQuick 2.15
import Zandoril.Model 1.0

// Shared files whose name holds the searched text.
SH_FileListView {
    id: root
    objectName: "shareSearchDataView"
    property string keyValue: ""
    kind: "search"
    listModel: ShareSearchFileModel {
        zr: zrTab.zrDevice
        thumb: zrTab.zrThumb
        keyValue: root.keyValue
    }
    // The first page waits for the folder or keyword the page hands over.
    Component.onCompleted: listModel.refreshData()
}
