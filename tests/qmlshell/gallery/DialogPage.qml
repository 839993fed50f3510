import QtQuick 2.15
import Zandoril.Theme 1.0
import "qrc:/compoments/base"
import "qrc:/compoments/base/Dialog"

// The name dialog, open and centred in its window.
Rectangle {
    id: root
    width: 600
    height: 420
    color: Theme.backgroundColor

    SKMessage { id: sg_toast }
    readonly property bool settled: dialogLoader.item !== null && dialogLoader.item.opened
                                    && dialogLoader.item.opacity === 1

    // The dialog opens itself when created, so it is created once the window
    // is shown.
    function present() { dialogLoader.active = true }
    Loader {
        id: dialogLoader
        active: false
        sourceComponent: SKDialog {
            title: "New Folder"
            text: "Holiday photos"
            placeholderText: "Folder name"
        }
    }
}
