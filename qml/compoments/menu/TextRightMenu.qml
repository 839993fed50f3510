import QtQuick 2.15
import Zandoril.Core 1.0

// Copy and paste menu of the text fields and inputs.
MenuBase {
    id: root

    property var item: null
    property string selected: ""
    property bool canPaste: false

    Clipboard {
        id: board
    }

    function show(target) {
        item = target
        selected = target && target.selectedText ? target.selectedText : ""
        canPaste = board.text() !== ""
        popup()
        if (target)
            target.forceActiveFocus()
    }

    MenuBaseItem {
        text: qsTr("Copy")
        enabled: root.selected !== ""
        onTriggered: board.setText(root.selected)
    }
    MenuBaseItem {
        text: qsTr("Paste")
        enabled: root.canPaste
        onTriggered: {
            if (root.item)
                root.item.insert(root.item.cursorPosition, board.text())
        }
    }
}
