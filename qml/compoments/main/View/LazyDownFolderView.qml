import QtQuick 2.15
import "../../base"

// The download-folder question, made the first time it is asked. Callers set
// `accepted` (and `rejected`) and call show(), as on SKDownFolderView itself.
Loader {
    objectName: "downFolderQuestion"
    anchors.fill: parent
    z: 98
    active: false

    property var accepted: null
    property var rejected: null

    sourceComponent: Component {
        SKDownFolderView {
            downPath: zrSdk.savePath
            onSetSavePath: function(path, checked) {
                zrSdk.setSavePath(path, checked)
            }
        }
    }

    function show() {
        active = true
        item.accepted = accepted
        item.rejected = rejected
        accepted = null
        rejected = null
        item.show()
    }
}
