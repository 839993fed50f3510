import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Model 1.0
import "../../../menu"

// One folder of a Samba share.
ListDataView {
    id: view
    modelType: Common.FT_Samb
    listModel: list
    totalIsLoaded: true

    SambaListModel {
        id: list
        modelType: Common.FT_Samb
        my: view.fath !== undefined ? view.fath : ({})
        diskModel: typeof sg_smbModel !== "undefined" ? sg_smbModel : null
        zr: view.session ? view.session.zrDevice : null
        thumb: view.session ? view.session.zrThumb : null
    }

    rightMenu: Component { UsbRightMenu {} }
    popupMenu: Component { UsbPopupMenu {} }
}
