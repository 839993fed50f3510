import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import Zandoril.PaintItem 1.0
import "qrc:/compoments/base"
import "qrc:/compoments/base/TabView"
import "qrc:/compoments/base/Cell"

// Images, shapes, progress, tabs, crumbs, cells, painted and animated items,
// the drop overlay and the file information popups.
Rectangle {
    id: root
    width: 1272
    height: 1000
    color: Theme.backgroundColor

    function fileSizeformat(size) { return (size / 1048576).toFixed(1) + " MB" }
    function formatTimeString(ts) { return "2026-12-12 19:42" }

    readonly property string picture: "qrc:/compoments/base/Image/upgrade_bg@2x.png"
    readonly property bool settled: photo.photo.paintedWidth > 0 && anim.paintedWidth > 0 && infoTip.opened && toolTip.opened

    Flow {
        x: 6
        y: 6
        width: parent.width - 12
        spacing: 6

        GalleryCell {
            title: "SKRadiusImg / SKHeadImgView"
            height: 130
            Row {
                x: 10; y: 10; spacing: 14
                SKRadiusImg { width: 160; height: 90; radius: 12; source: root.picture; fillMode: Image.PreserveAspectCrop }
                SKHeadImgView { width: 60; height: 60 }
                SKHeadImgView { width: 40; height: 40 }
            }
        }
        GalleryCell {
            title: "SKRadiusRect / RoundBorder"
            height: 130
            Row {
                x: 10; y: 10; spacing: 12
                SKRadiusRect { width: 80; height: 60; radius: 12; color: Theme.normalblue }
                SKRadiusRect { width: 80; height: 60; radius: 12; color: Theme.darkblue; leftTop: false; rightBottom: false }
                RoundBorder { width: 90; height: 60; color: Theme.darkGray; leftTopRound: 12; rightBottomRound: 20 }
                RoundBorder { width: 90; height: 60; color: "white"; borderColor: Theme.themeColor; solid: false; borderWidth: 2 }
            }
        }
        GalleryCell {
            title: "SKProgress / SKSlider / SKDotNumView"
            height: 130
            Column {
                x: 10; y: 10; spacing: 12
                SKProgress { width: 380; height: 8; radius: 4; pval: 0.45 }
                Rectangle {
                    width: 380; height: 24; color: Theme.colorBg
                    SKSlider { anchors.fill: parent; anchors.margins: 4; value: 0.3 }
                }
                Row {
                    spacing: 12
                    SKDotNumView { num: 5 }
                    SKDotNumView { num: 42 }
                    SKDotNumView { num: 250 }
                }
            }
        }
        GalleryCell {
            title: "SKCircularProgress / SKCircleIndicator / SKRotationView"
            height: 130
            Row {
                x: 10; y: 10; spacing: 20
                SKCircularProgress { radius: 40; arcWidth: 4; progress: 0.62 }
                Rectangle {
                    width: 90; height: 90; color: Theme.colorGray
                    SKCircleIndicator { width: 55; height: 55; lineWith: 4; anchors.centerIn: parent }
                }
                SKRotationView { width: 40; height: 40; source: "qrc:/compoments/base/Image/user_head@2x.png"; y: 25 }
            }
        }
        GalleryCell {
            title: "SKTabView / SKCrumbsView / SKBreadCrumbs2"
            height: 130
            Column {
                x: 6; y: 0; spacing: 0
                SKTabView { id: tabs; width: 380 }
                SKCrumbsView { id: crumbs; width: 400 }
                SKBreadCrumbs2 {
                    width: 400
                    model: ListModel { id: trail }
                }
            }
        }
        GalleryCell {
            title: "SKFDiskCell / SKFFolderCell"
            height: 230
            Row {
                y: 4
                Column {
                    width: 170
                    Repeater {
                        model: [[0, "Disk 1", true], [1, "USB stick", false], [2, "SD card", false],
                                [3, "Samba share", false], [5, "Public group", false]]
                        SKFDiskCell {
                            width: 170
                            diskType: [
                                "qrc:/compoments/base/Image/cell/cell_disk@2x.png",
                                "qrc:/compoments/base/Image/cell/cell_usb@2x.png",
                                "qrc:/compoments/base/Image/cell/cell_sd@2x.png",
                                "qrc:/compoments/base/Image/cell/cell_samba@2x.png",
                                "qrc:/compoments/base/Image/cell/cell_tmp@2x.png",
                                "qrc:/compoments/base/Image/cell/cell_group@2x.png"][modelData[0]]
                            diskName: modelData[1]
                            selected: modelData[2]
                        }
                    }
                }
                Column {
                    width: 236
                    Repeater {
                        model: [[1, 0, "Photos", false], [0, 1, "2025", true], [2, 1, "2026", false],
                                [2, 0, "Videos", false], [2, 0, "A folder with a very long name to elide", false]]
                        SKFFolderCell {
                            width: 236
                            dataType: modelData[0]
                            dataLevel: modelData[1]
                            dataName: modelData[2]
                            selected: modelData[3]
                        }
                    }
                }
            }
        }
        GalleryCell {
            title: "SKPhotoPreview"
            height: 230
            SKPhotoPreview { id: photo; anchors.fill: parent }
        }
        GalleryCell {
            title: "SKDragDrop (dragging)"
            height: 230
            SKDragDrop { id: drop; anchors.fill: parent; jsonFolder: { "serialNo": "s1", "fid": 7, "name": "Photos" } }
        }
        GalleryCell {
            title: "SKQRCodeImg / SKDashLineView / SKBase64Img / SKImage / PaintItem"
            height: 130
            Row {
                x: 10; y: 10; spacing: 14
                Rectangle {
                    width: 90; height: 90; color: "white"
                    SKQRCodeImg { anchors.fill: parent; text: "https://example.com/share/abc123" }
                }
                SKDashLineView { width: 70; height: 90; lineColor: Theme.themeColor; lineWidth: 2 }
                SKBase64Img { width: 70; height: 90; baseImg: galleryBase64 }
                SKImage { id: anim; width: 70; height: 90; source: galleryGif }
                PaintItem { objectName: "paintItem"; width: 70; height: 90 }
            }
        }
        GalleryCell {
            title: "SKScrollBar"
            height: 130
            ListView {
                anchors.fill: parent
                anchors.margins: 4
                clip: true
                model: 40
                delegate: Text {
                    text: "Row " + index
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontPixel
                    color: Theme.textColor
                }
                ScrollBar.vertical: SKScrollBar { policy: ScrollBar.AlwaysOn }
            }
        }
        GalleryCell {
            title: "SKInfoTip / ZrToolTip"
            id: tipCell
            width: 830
            height: 130
            SKInfoTip { id: infoTip; parent: tipCell.stage }
            ZrToolTip {
                id: toolTip
                parent: tipCell.stage
                x: 420
                y: 8
                infos: { "fileName": "Tom & Jerry.mp4", "fileSize": 73400320, "modifyTime": 1765560000 }
            }
        }
    }

    Component.onCompleted: {
        tabs.addTabItem("All", 0, true)
        tabs.addTabItem("Pictures", 1)
        tabs.addTabItem("Videos", 2)
        tabs.addTabItem("Music", 3)
        crumbs.add("Disk 1")
        crumbs.add("Photos")
        crumbs.add("2025")
        trail.append({ "$NavName": "All files" })
        trail.append({ "$NavName": "Documents" })
        trail.append({ "$NavName": "Reports" })
        photo.setSource(galleryPhoto)
        drop.children[0].visible = true
    }
    // Popups need the window, so they open once it is shown.
    function present() {
        infoTip.show({ "name": "Holiday 2025.jpg", "fileLen": 5242880, "createTime": 1, "lastModified": 2 }, 8, 8)
        toolTip.visible = true
    }
}
