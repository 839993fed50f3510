import QtQuick 2.15
import QtQuick.Window 2.15
import "../../media/Video"

// The player window, made the first time something is played in it: a window
// of its own would otherwise be made with every page that offers playing.
Loader {
    id: root
    active: false

    // The device session whose files it plays; null plays a received share
    // link's files through the application object.
    property var zrTab: null

    sourceComponent: Component {
        VideoPlayer {
            zrTab: root.zrTab
            over: root.Window.window
        }
    }

    function open(model, type) {
        active = true
        item.open(model, type)
    }
    function stop() {
        if (item)
            item.stop()
    }
}
