import QtQuick 2.15
import "../../extlink/View"
import "../../extlink/Alert"

// The own share-link page of a device: its links from the device service, no
// adding, reporting, context menu or download bar.
ExtlinkBrowser {
    id: sg_extlinkView
    objectName: "myExtlinkPage"
    deviceMode: true
    myExtlink: true
    service: zrTab.zrDevice
    thumbService: zrTab.zrThumb
    checkAlert: alert_check_extlink
    addAlert: alert_add_extlink
    shareAlert: typeof alert_share_extlink !== "undefined" ? alert_share_extlink : ownShare

    AddExtlinkAlert {
        id: alert_add_extlink
    }
    CheckExtlinkAlert {
        id: alert_check_extlink
    }
    ShareExtlinkAlert {
        id: ownShare
    }
}
