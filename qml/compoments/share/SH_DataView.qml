import QtQuick 2.15
import Zandoril.Model 1.0

// The files one user shares.
SH_FileListView {
    id: root
    objectName: "shareUserDataView"
    property string accessId: ""
    kind: "user"
    listModel: ShareUserFileModel {
        zr: zrTab.zrDevice
        thumb: zrTab.zrThumb
        accessId: root.accessId
    }
}
