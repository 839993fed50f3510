import QtQuick 2.15
import Zandoril.Theme 1.0
import "Dialog"

// Progress overlay of a client upgrade download, with a close control that
// cancels the download. A download that ends without a package closes it and
// shows the reason in the application's alert. A whole package goes to the
// desktop's opener; the client quits only once it has taken the package, and
// otherwise says where the package is and offers to show its folder.
SKBaseAlertView {
    id: root
    content_width: 600
    content_height: 400
    z: 99

    property var model: null
    property real progess: model ? model.progress : 0

    signal cancelAction()

    onCancelAction: {
        if (model && model.downloadCancel)
            model.downloadCancel()
    }

    Connections {
        target: root.model
        ignoreUnknownSignals: true
        function onDownloadedChanged() {
            if (root.model.downloaded) {
                if (root.isShow)
                    root.dissmis()
                zrSdk.installUpdate()
            }
        }
        function onInstalled() {
            closeW()
        }
        function onInstallFailed(message) {
            sg_alert.show(message, root.model.title, qsTr("Show folder"))
            sg_alert.conform = function() { root.model.openDownload() }
        }
        function onFolderFailed(message) {
            sg_alert.showInfo(message, root.model.title)
        }
        // No package: the overlay goes and the alert says why.
        function onDownloadFailed(message) {
            if (root.isShow)
                root.dissmis()
            sg_alert.showInfo(message, root.model.title)
        }
    }

    bodyArea: Component {
        Item {
            Image {
                anchors.fill: parent
                source: "qrc:/compoments/base/Image/upgrade_bg@2x.png"
            }
            AlertHeadView {
                anchors.top: parent.top
                width: parent.width
                title: ""
                showBack: false
                showHelp: false
                // The download can always be cancelled from here.
                showClose: true
                onClicked: {
                    root.cancelAction()
                    root.dissmis()
                }
            }
            Item {
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                height: 65
                Text {
                    id: progressText
                    objectName: "upgradeProgressText"
                    anchors.top: parent.top
                    anchors.topMargin: 15
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontPixel
                    text: qsTr("Download %1").arg(Math.floor(root.progess * 100) + "%")
                }
                SKProgress {
                    anchors.top: progressText.bottom
                    anchors.topMargin: 10
                    width: parent.width
                    height: 4
                    color: "#80A7FE"
                    start_color: "white"
                    end_color: "white"
                    radius: 2
                    pval: root.progess
                }
            }
        }
    }
}
