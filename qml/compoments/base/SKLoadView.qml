import QtQuick 2.15
import Zandoril.Theme 1.0

// A busy overlay over its parent. show() calls do not nest: one dissmis()
// ends the overlay.
Rectangle {
    id: root
    anchors.fill: parent
    color: Theme.colorGray
    visible: isShow
    z: 97

    property bool isShow: false

    function show() {
        if (isShow)
            return
        isShow = true
    }
    function dissmis() {
        isShow = false
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }

    SKCircleIndicator {
        width: 55
        height: 55
        lineWith: 4
        anchors.centerIn: parent
        running: root.isShow
    }
}
