import Zandoril.Core 1.0
import Zandoril.Model 1.0

// The safe box; new folders and search only once it is open.
ListPage {
    objectName: "safeBoxPage"
    title: qsTr("SafeBox")
    tab: "SafeBox"
    readonly property bool isOpen: dataPanel.dataInst !== null && dataPanel.dataInst.safePhase !== undefined
                                 && dataPanel.dataInst.safePhase >= SafeBoxListModel.SP_Empty
    showBtn: isOpen
    searchable: isOpen
    onAction: dataPanel.newFolder()
}
