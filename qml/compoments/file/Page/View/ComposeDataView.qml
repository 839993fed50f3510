import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Model 1.0
import "../../../menu"

// Pictures, videos, music or favourites of the whole device.
ListDataView {
    id: view
    listModel: list
    sortable: view.modelType !== Common.FT_Love
    emptyIcon: view.modelType === Common.FT_Love ? "love" : "normal"

    ComposeListModel {
        id: list
        modelType: view.modelType
        zr: view.session ? view.session.zrDevice : null
        thumb: view.session ? view.session.zrThumb : null
        onIsSortChanged: refreshData()
    }

    rightMenu: Component { AllRightMenu {} }
    popupMenu: Component {
        AllPopupMenu {
            isHiddenLove: !list.selectIsFiles
            isHiddenLable: !list.selectIsFiles
            isCollect: list.selectIsLoves
            isHiddenRename: list.selectNum !== 1
        }
    }
}
