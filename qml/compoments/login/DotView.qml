import QtQuick 2.15
import Zandoril.Theme 1.0

// One numbered click on the captcha picture, centred on the click.
Rectangle {
    property int number: 1
    width: 35
    height: 35
    radius: width / 2
    color: Theme.normalblue
    border.width: 2
    border.color: Theme.colorWhite

    Text {
        anchors.centerIn: parent
        text: parent.number
        color: Theme.colorWhite
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.bold: true
    }
}
