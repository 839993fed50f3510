import QtQuick 2.15
import "../View"

// The browser of received links: the link service and the app-wide thumbnails.
ExtlinkBrowser {
    id: root
    objectName: "extExtlinkPage"
    deviceMode: false
    service: zrExtlink
    thumbService: zrThumb

    // A link given at start-up is offered as soon as this browser is shown.
    function takePendingLink() {
        if (!zrSdk.extraExtlink.shareId)
            return
        openAdd(zrSdk.extraExtlink.url)
        zrSdk.extraExtlink = ({})
    }
    Component.onCompleted: takePendingLink()
}
