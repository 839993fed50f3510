import QtQuick 2.15
import Zandoril.Model 1.0

// The contents of one shared folder.
SH_FileListView {
    id: root
    objectName: "shareDirDataView"
    property var folder: ({})
    kind: "dir"
    listModel: ShareUserDirModel {
        zr: zrTab.zrDevice
        thumb: zrTab.zrThumb
        my: root.folder
    }
    // The first page waits for the folder or keyword the page hands over.
    Component.onCompleted: listModel.refreshData()
}
