import QtQuick 2.15
import Zandoril.Model 1.0

// Every file shared on the device.
SH_FileListView {
    objectName: "shareAllDataView"
    kind: "all"
    listModel: ShareAllUserFileModel {
        zr: zrTab.zrDevice
        thumb: zrTab.zrThumb
    }
}
