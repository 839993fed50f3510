import QtQuick 2.15
import QtQuick.Window 2.15
import "../../media/Picture"

// The picture viewer window, made the first time a picture is opened.
Loader {
    id: root
    active: false
    // The list the viewer pages through (null until it is first opened): the
    // page it was opened from follows the picture shown.
    readonly property var listModel: item ? item.listModel : null
    sourceComponent: Component {
        PicturePreview {
            visible: false
            over: root.Window.window
        }
    }

    function open(model) {
        active = true
        item.open(model)
    }
    function showToastInfo(level, message) {
        if (item)
            item.showToastInfo(level, message)
    }
}
