import QtQuick 2.15
import Zandoril.Theme 1.0
import "../"
import "../../../base"

// The safe box without a password: the way to set one.
Item {
    id: root
    signal startup()

    DefaultLabel {
        anchors.centerIn: parent
        width: root.width / 2
        height: root.height / 2
        showBorder: false
        icon: "qrc:/compoments/base/Image/default/default_safe@2x.png"
        title: qsTr("Welcome to the Safe Box")
        subTitle: ""
        SKButton {
            objectName: "startupButton"
            anchors.horizontalCenter: parent.horizontalCenter
            height: 30
            text: qsTr("Startup The Safe Box")
            onClicked: root.startup()
        }
    }
}
