import QtQuick 2.15
import Zandoril.Theme 1.0
import "qrc:/compoments/base"

// Alerts, toasts, the loading view and the modal overlays, each shown open.
Rectangle {
    id: root
    width: 1272
    height: 860
    color: Theme.backgroundColor

    // Called by the toast and dialogs of the widgets through their context.
    SKMessage { id: sg_toast; visible: false }
    function closeW() {}
    QtObject {
        id: zrSdk
        function installUpdate() {}
    }
    QtObject {
        id: upgrader
        property real progress: 0.64
        property bool downloaded: false
        function downloadCancel() {}
    }

    // True once every entrance animation has finished.
    readonly property bool settled: toastInfo.y === 80 && toastOk.y === 80 && toastErr.y === 80
                                    && baseAlert.opacity === 1 && upgrade.opacity === 1

    Column {
        x: 6
        y: 6
        spacing: 6
        Row {
            spacing: 6
            GalleryCell {
                title: "SKAlertView.show"
                SKAlertView { id: alertAsk }
            }
            GalleryCell {
                title: "SKAlertView.showCheck2"
                SKAlertView { id: alertCheck }
            }
            GalleryCell {
                title: "SKAlertView.showInfo (Chinese)"
                SKAlertView { id: alertInfo }
            }
        }
        Row {
            spacing: 6
            GalleryCell {
                title: "SKMessage info"
                height: 150
                SKMessage { id: toastInfo }
            }
            GalleryCell {
                title: "SKMessage success"
                height: 150
                SKMessage { id: toastOk }
            }
            GalleryCell {
                title: "SKMessage error (long text)"
                height: 150
                SKMessage { id: toastErr }
            }
        }
        Row {
            spacing: 6
            GalleryCell {
                title: "AppUpgrade"
                width: 620
                height: 440
                AppUpgrade { id: upgrade; model: upgrader; fadeDuration: 0 }
            }
            Column {
                spacing: 6
                Row {
                    spacing: 6
                    GalleryCell {
                        title: "SKLoadView"
                        width: 300
                        height: 217
                        SKLoadView { id: load }
                    }
                    GalleryCell {
                        title: "SKBaseAlertView"
                        width: 334
                        height: 217
                        SKBaseAlertView {
                            id: baseAlert
                            fadeDuration: 0
                            content_width: 300
                            content_height: 150
                            bodyArea: Component {
                                Item {
                                    Text {
                                        anchors.centerIn: parent
                                        text: "Body of the overlay"
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.fontPixel
                                        color: Theme.textColor
                                    }
                                }
                            }
                        }
                    }
                }
                Row {
                    spacing: 6
                    GalleryCell {
                        title: "SKDownFolderView"
                        width: 412
                        height: 217
                        SKDownFolderView { id: downFolder; downPath: "/home/user/Downloads" }
                    }
                    GalleryCell {
                        title: "SKDefaultView"
                        width: 222
                        height: 217
                        SKDefaultView {
                            anchors.centerIn: parent
                            icon_name: "search"
                            text: "No matching files"
                            btn_text: "Search again"
                        }
                    }
                }
            }
        }
    }

    Component.onCompleted: {
        alertAsk.show("Delete the 3 selected files? They are moved to the recycle bin.")
        alertCheck.showCheck2("This removes the device from your account.", "I understand", "Remove device", "Remove")
        alertInfo.showInfo("设备已离线，请检查网络连接后重试。", "提示")
        toastInfo.info("Copied to the clipboard", 600)
        toastOk.success("Upload finished", 600)
        toastErr.error("The device did not answer in time, the transfer was stopped and will retry", 600)
        load.show()
        baseAlert.show()
        upgrade.show()
        downFolder.show()
    }
}
