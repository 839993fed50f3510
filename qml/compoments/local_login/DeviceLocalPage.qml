import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0

// The home tab's page for a local login: the devices on the local network, and
// the explanation of local accounts until it has been read.
Rectangle {
    id: root
    objectName: "deviceLocalPage"
    color: Theme.backgroundColor

    readonly property alias stack: stack
    readonly property alias infoView: infoView

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: LocalDeviceListPage {}
    }

    // The explanation belongs to this page: the other tabs stay at hand.
    LocalAcountInfoView {
        id: infoView
        objectName: "localAcountInfo"
        windowModal: false
    }

    Component.onCompleted: {
        if (!zrSdk.isReadLocalAcountInfo)
            infoView.show()
    }
}
