import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"

// How the device is reached, in words, from the session's netState.
SKCutText {
    id: root
    objectName: "networkStateView"

    property int netState: -1

    function stateText(state) {
        switch (state) {
        case 1:
            return qsTr("Local network")
        case 2:
            return qsTr("Remote network") + "."
        case 3:
            return qsTr("Remote network")
        case -1:
            return qsTr("Offline network")
        default:
            return qsTr("Connect network")
        }
    }

    text: stateText(netState)
    font.family: Theme.fontFamily
    font.pixelSize: 11
    color: netState > 0 ? Theme.textColor2 : netState === 0 ? Theme.textColor3 : Theme.errorText
    textFormat: Text.PlainText
    elide: Text.ElideRight
}
