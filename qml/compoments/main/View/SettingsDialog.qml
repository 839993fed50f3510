import QtQuick 2.15

// The client's settings.
Item {
    anchors.fill: parent
    visible: false

    signal yes()
    signal cancel()

    function show() {
    }
}
