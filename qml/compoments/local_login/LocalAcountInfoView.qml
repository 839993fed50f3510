import QtQuick 2.15

// Notice that explains local accounts.
Item {
    anchors.fill: parent
    visible: false

    signal nextPage(bool isOpen)

    function show() {
    }
    function show2() {
        zrSdk.isReadLocalAcountInfo = true
    }
}
