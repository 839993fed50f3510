import QtQuick 2.15
import Zandoril.Theme 1.0

// How the local password is changed on the phone.
Item {
    id: root
    objectName: "localPwdInfoPage"

    readonly property string title: qsTr("How to Change a Password")
    readonly property bool showHelp: false

    GuideRow {
        anchors.centerIn: parent
        width: parent.width - 40
        texts: [qsTr("Guide_set_pwd_tip1"), qsTr("Guide_set_pwd_tip2"), qsTr("Guide_set_pwd_tip3"),
            qsTr("Guide_set_pwd_tip4")]
    }
}
