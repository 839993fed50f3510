import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Model 1.0
import "../../../menu"

// Documents of one kind, or those matching the view's keyword.
ListDataView {
    id: view
    modelType: Common.FT_Doc
    listModel: list
    sortable: view.keyword === ""

    DocListModel {
        id: list
        modelType: Common.FT_Doc
        docType: Common.DT_ALL
        keyword: view.keyword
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
