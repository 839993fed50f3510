import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Model 1.0
import "../../../menu"

// One folder of a USB disk or SD card.
ListDataView {
    id: view
    modelType: Common.FT_Usb
    listModel: list
    totalIsLoaded: true

    UsbListModel {
        id: list
        modelType: Common.FT_Usb
        my: view.fath !== undefined ? view.fath : ({})
        diskModel: typeof sg_usbModel !== "undefined" ? sg_usbModel : null
        zr: view.session ? view.session.zrDevice : null
        thumb: view.session ? view.session.zrThumb : null
    }

    rightMenu: Component { UsbRightMenu {} }
    popupMenu: Component { UsbPopupMenu {} }
}
