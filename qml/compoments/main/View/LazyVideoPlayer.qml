import QtQuick 2.15
import "../../media/Video"

// The player window, made the first time something is played in it: a window
// of its own would otherwise be made with every page that offers playing.
Loader {
    active: false
    sourceComponent: Component {
        VideoPlayer {}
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
