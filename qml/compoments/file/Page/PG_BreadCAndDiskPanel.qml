import QtQuick 2.15
import Zandoril.Theme 1.0

// The path bar with the disk switcher on its right.
PG_BreadCPanel {
    id: root

    property var diskM: null
    property var zr: null
    property bool right_visible: true

    DiskButton {
        id: diskButton
        height: root.height
        visible: root.right_visible
        text: qsTr("Disk Selector")
        icon: "qrc:/compoments/base/Image/diskIcon/disk.png"
        onClicked: disks.popup()

        DiskList {
            id: disks
            model: root.diskM
            zr: root.zr
            onOpened: diskButton.enabled = false
            onClosed: reenable.restart()
            onSelectedDisk: {
                disks.close()
                diskButton.update(row, name, icon)
                root.load()
            }
            onSelectedUpdate: diskButton.update(row, name, icon)
        }
        // The click that closes the pop-up must not open it again.
        Timer {
            id: reenable
            interval: 50
            onTriggered: diskButton.enabled = true
        }
    }
}
