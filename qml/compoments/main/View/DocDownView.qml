import QtQuick 2.15

// Downloads one document and has it opened.
Item {
    anchors.fill: parent
    visible: false

    property var zr: null
    property var down: null

    function show(data) {
    }
    function dissmis() {
    }
}
