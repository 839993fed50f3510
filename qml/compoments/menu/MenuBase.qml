import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0

// Context menu of the file, share, group and link pages: opened at the cursor,
// its entries calling the operations of the page given to show().
Menu {
    id: root
    topPadding: 2
    bottomPadding: 2
    // As wide as its widest shown entry, so no entry is cut.
    width: {
        var widest = 152
        for (var i = 0; i < count; ++i) {
            var entry = itemAt(i)
            if (entry && entry.visible)
                widest = Math.max(widest, entry.implicitWidth)
        }
        return widest + leftPadding + rightPadding
    }

    // The page whose operations the entries call.
    property var oper: null
    // The rows the menu was opened on, where the page tells them (a file
    // page's pointedAt()): taken when it opens, its entries act on them
    // (through the page's actOnPointed()), whatever the list does while it is
    // open.
    property var pointed: null

    // Reads the selection facts of the page's list; menus override it.
    function refresh(ml) {}

    // While the menu is open, its list keeps the rows it acts on ticked and
    // counted through a reload under it.
    function holdShown(open) {
        if (pointed && pointed.list && typeof pointed.list.showWhileOpen === "function")
            pointed.list.showWhileOpen(open ? pointed.rows : undefined)
    }
    onClosed: holdShown(false)

    function show(page) {
        holdShown(false)
        oper = page
        pointed = page && typeof page.pointedAt === "function" ? page.pointedAt() : null
        holdShown(true)
        if (page && page.dataInst && page.dataInst.ml)
            refresh(page.dataInst.ml)
        popup()
    }

    function diss() {
        if (opened)
            close()
    }

    // Calls the page operation of that name, when the page has it.
    function call(name) {
        if (!oper || typeof oper[name] !== "function")
            return
        if (pointed && typeof oper.actOnPointed === "function")
            oper.actOnPointed(pointed, name)
        else
            oper[name]()
    }

    background: Rectangle {
        implicitWidth: 152
        color: Theme.colorWhite
        radius: 5
        border.width: 1
        border.color: Theme.frameLine
    }
}
