import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Core 1.0
import Zandoril.Model 1.0
import "../"
import "../../../menu"

// The user's labels, or the files of one label (fath).
ListDataView {
    id: view
    modelType: Common.FT_Tag
    listModel: list
    readonly property bool fileMode: view.fath !== undefined && view.fath !== null && view.fath.id !== undefined
    emptyText: qsTr("No File")
    // The label list's own empty view invites to make a label.
    useEmptyState: view.fileMode
    countsFiles: !view.fileMode

    LabelListModel {
        id: list
        my: view.fath !== undefined ? view.fath : ({})
        modelType: Common.FT_Tag
        keyword: view.keyword
        zr: view.session ? view.session.zrDevice : null
        thumb: view.session ? view.session.zrThumb : null
        onSg_DefaultStateChange: function(dState, message) { noLabels.visible = !view.fileMode && dState !== 0 }
    }

    DefaultLabel {
        id: noLabels
        objectName: "noLabels"
        anchors.centerIn: parent
        visible: false
        onClicked: if (view.panel) view.panel.newLabel()
    }

    // On top again after the pages above it went (a label's files, a search)
    // with one or two pages left: its rows are read again, so the label list
    // shows the file counts the device has now, also after an operation whose
    // answer came when its page had gone. Not before the stack has settled:
    // the lists of the pages that went are let go right after, and an answer
    // to them is dropped, so nothing counts twice.
    property bool covered: false
    StackView.onDeactivated: view.covered = true
    StackView.onActivated: {
        var stack = view.StackView.view
        if (view.covered && stack && stack.depth <= 2)
            list.resetData()
        view.covered = false
    }

    rightMenu: Component { Loader { source: view.fileMode ? "qrc:/compoments/menu/AllRightMenu.qml" : "qrc:/compoments/menu/LabelRightMenu.qml"
            readonly property bool opened: item ? item.opened : false
            function show(page) { if (item) item.show(page) } } }
    popupMenu: Component {
        Loader {
            property var oper: null
            source: view.fileMode ? "qrc:/compoments/menu/AllPopupMenu.qml" : "qrc:/compoments/menu/LabelPopupMenu.qml"
            onLoaded: {
                item.oper = Qt.binding(function() { return oper })
                if (view.fileMode) {
                    item.isLabel = true
                    item.isHiddenRename = Qt.binding(function() { return list.selectNum !== 1 })
                } else {
                    item.isShowRename = Qt.binding(function() { return list.selectNum === 1 })
                    item.isShowSafeBox = Qt.binding(function() { return list.selectNum === 1 })
                }
            }
        }
    }
}
