import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Model 1.0
import "../../../menu"

// The recycle bin: rows are restored or deleted for good, never opened.
ListDataView {
    id: view
    modelType: Common.FT_Recycle
    listModel: list
    opensRows: false

    RecycleListModel {
        id: list
        my: view.fath !== undefined ? view.fath : ({})
        modelType: Common.FT_Recycle
        zr: view.session ? view.session.zrDevice : null
        thumb: view.session ? view.session.zrThumb : null
    }

    onRowDoubleClicked: if (view.panel) view.panel.clickFileRestore()
    rightMenu: Component { RecycleRightMenu {} }
    popupMenu: Component { RecyclePopupMenu {} }
}
