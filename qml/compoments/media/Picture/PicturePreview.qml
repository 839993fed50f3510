import QtQuick 2.15

// Picture viewer.
Item {
    function open(model) {
    }
    function showToastInfo(level, message) {
    }
}
