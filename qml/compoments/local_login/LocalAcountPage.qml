import QtQuick 2.15

// Local-account login overlay.
Item {
    anchors.fill: parent
    visible: false

    function show() {
    }
}
