import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Core 1.0
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../../base"
import "../../base/Dialog"

// Picks the labels the selected files are put on.
Popup {
    id: root
    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: 540
    height: 380
    padding: 0
    modal: true
    Overlay.modal: Rectangle { color: Theme.maskColor }
    focus: true
    closePolicy: Popup.CloseOnEscape

    property string oper: ""
    property string title: ""
    property string text: ""
    property var ids: []
    readonly property alias labels: labels
    signal yes()
    signal cancel()

    Component.onCompleted: open()
    background: Rectangle { color: Theme.colorWhite; radius: 8 }

    LabelListModel {
        id: labels
        modelType: Common.FT_Tag
        zr: typeof zrTab !== "undefined" && zrTab ? zrTab.zrDevice : null
        thumb: typeof zrTab !== "undefined" && zrTab ? zrTab.zrThumb : null
        onSg_DefaultStateChange: function(dState, message) { labelList.empty = dState !== 0 }
        onSg_showLoading: loading.show()
        onSg_cancelLading: loading.dissmis()
    }

    contentItem: Item {
        // The keyboard is in the dialog from its opening, and Escape, from
        // wherever it is inside, does what the close button does.
        focus: true
        Keys.onEscapePressed: root.close()
        DialogTitle {
            id: head
            anchors.top: parent.top
            width: parent.width
            txtTitle: root.title
            onClicked: root.close()
        }
        LabelList {
            id: labelList
            anchors.top: head.bottom
            anchors.bottom: buttons.top
            width: parent.width
            ml: labels
        }
        SKLoadView {
            id: loading
            anchors.fill: labelList
        }
        DialogButton {
            id: buttons
            anchors.bottom: parent.bottom
            width: parent.width
            enableYes: labels.selectNum > 0
            onYes: {
                root.ids = labels.getSelectIds()
                root.yes()
                root.close()
            }
            onCancel: {
                root.cancel()
                root.close()
            }
        }
    }
}
