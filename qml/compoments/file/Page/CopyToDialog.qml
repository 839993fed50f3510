import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0
import "../../base/Dialog"

// Chooses the external storage a copy goes to.
SKDialog {
    id: root
    width: 540
    height: 380

    property var info: ({})

    contentItem: Item {
        DialogTitle {
            id: head
            width: parent.width
            txtTitle: root.title
            onClicked: root.close()
        }
        CopyDiskList {
            id: disks
            anchors.top: head.bottom
            anchors.bottom: buttons.top
            width: parent.width
        }
        DialogButton {
            id: buttons
            anchors.bottom: parent.bottom
            width: parent.width
            enableYes: disks.isCheck
            onYes: {
                root.info = disks.getDataInfo()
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
