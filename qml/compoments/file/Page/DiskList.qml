import QtQuick 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15
import Zandoril.Theme 1.0

// The disk switcher's pop-up: the disks of a disk list, one chosen.
Popup {
    id: root
    width: 220
    height: model && model.diskNum > 0 ? 10 + 50 * model.diskNum : 60
    padding: 5
    x: parent ? parent.width - width : 0
    y: parent ? parent.height + 5 : 0

    property var model: null
    // The device service whose "selected" follows the chosen disk.
    property var zr: null
    readonly property var icons: ["qrc:/compoments/file/images/disk_blue@2x.png",
                                  "qrc:/compoments/file/images/disk_yellow@2x.png",
                                  "qrc:/compoments/file/images/disk_green@2x.png"]

    signal selectedDisk(int row, string name, string icon)
    signal selectedUpdate(int row, string name, string icon)

    function popup() {
        if (model)
            model.refresh()
        open()
    }

    Connections {
        target: root.model
        function onCurrentSelectedChanged() {
            var row = root.model.currentSelected
            var disk = root.model.get()
            root.selectedDisk(row, disk.DiskName || "", root.icons[Math.max(row, 0) % 3])
        }
        function onRefreshSelectedChanged() {
            var row = root.model.currentSelected
            var disk = root.model.get()
            root.selectedUpdate(row, disk.DiskName || "", root.icons[Math.max(row, 0) % 3])
        }
    }

    background: Rectangle {
        color: Theme.colorWhite
        radius: 8
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: DropShadow {
            horizontalOffset: 3
            verticalOffset: 3
            radius: 8
            samples: 17
            color: Qt.rgba(0, 0, 0, 0.15)
        }
    }

    contentItem: ListView {
        clip: true
        interactive: false
        model: root.model
        delegate: DiskLabel {
            width: ListView.view.width
            itemIndex: index
            selected: model["$Selected"]
            diskIcon: model["$DiskIcon"]
            diskName: model["$DiskName"]
            diskSize: model["$DiskSize"]
            onCellClicked: {
                if (root.zr)
                    root.zr.selected = index
                root.model.currentSelected = index
            }
        }
    }
}
