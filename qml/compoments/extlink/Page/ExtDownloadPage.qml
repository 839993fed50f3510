import QtQuick 2.15
import Zandoril.Model 1.0
import "../../transfer"

// The downloads of received links: the application's download queue.
TS_QueuePanel {
    objectName: "extlinkDownloads"
    isDown: true
    tsModel: DownloadFileModel {
        down: zrDown
        zrfs: zrFinish
    }
}
