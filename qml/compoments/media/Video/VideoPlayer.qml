import QtQuick 2.15

// Video and music player.
Item {
    visible: false

    function open(model, type) {
    }
    function stop() {
    }
}
