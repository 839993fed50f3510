import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Model 1.0
import "../../../menu"

// Matches of a keyword among the page's media kind or favourites.
ListDataView {
    id: view
    modelType: Common.FT_Search
    listModel: list
    emptyText: qsTr("None Search Results")

    SearchListModel {
        id: list
        modelType: view.modelType
        keyword: view.keyword
        zr: view.session ? view.session.zrDevice : null
        thumb: view.session ? view.session.zrThumb : null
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
