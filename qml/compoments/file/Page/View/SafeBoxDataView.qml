import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Core 1.0
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../"
import "../../../base"
import "../../../menu"

// The safe box: the start view, the password view, then its folders.
ListDataView {
    id: view
    modelType: Common.FT_Safe
    listModel: list
    useEmptyState: false
    readonly property int safePhase: list.safePhase
    showHead: list.safePhase === SafeBoxListModel.SP_List

    SafeBoxListModel {
        id: list
        modelType: Common.FT_Safe
        my: view.fath !== undefined ? view.fath : ({})
        keyword: view.keyword
        zr: view.session ? view.session.zrDevice : null
        thumb: view.session ? view.session.zrThumb : null
        onSafePhaseChanged: view.emptyView.visible = safePhase === SafeBoxListModel.SP_Empty
    }

    rightMenu: Component { SafeRightMenu {} }
    popupMenu: Component { SafePopupMenu { isHiddenRename: list.selectNum !== 1 } }

    StartupSafeBox {
        objectName: "safeStartup"
        anchors.fill: parent
        // Its password dialog takes its place: no line of it peeks out
        // beside the dialog, as dark text under the shade reads as above it.
        visible: list.safePhase === SafeBoxListModel.SP_Startup && !(view.panel && view.panel.operating)
        onStartup: if (view.panel) view.panel.safeBoxSettingPassword()
    }
    SafeBoxAuth {
        objectName: "safeAuth"
        anchors.fill: parent
        visible: list.safePhase === SafeBoxListModel.SP_Verify
        onConfirmed: function(text) { list.safeAuthPassword(text) }
    }
}
