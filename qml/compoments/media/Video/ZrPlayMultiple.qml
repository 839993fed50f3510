import QtQuick 2.15
import Zandoril.Theme 1.0

// The playing speeds. Choosing one sets the player's speed; a speed set by
// other means selects its entry when one has exactly that value.
Rectangle {
    id: root
    color: Theme.colorGray
    radius: Theme.radius
    visible: false
    height: title.height + speeds.count * Theme.itemHeight + Theme.spacing / 2

    property var player: null
    property int selectedIndex: 1
    readonly property string selectedName: speeds.get(selectedIndex).name

    signal chosen()

    function follow(speed) {
        for (var i = 0; i < speeds.count; ++i) {
            if (speeds.get(i).value === speed) {
                selectedIndex = i
                return
            }
        }
    }

    ListModel {
        id: speeds
        ListElement { name: "0.75 x"; value: 0.75 }
        ListElement { name: "1.0 x"; value: 1.0 }
        ListElement { name: "1.25 x"; value: 1.25 }
        ListElement { name: "1.5 x"; value: 1.5 }
        ListElement { name: "1.75 x"; value: 1.75 }
        ListElement { name: "2.0 x"; value: 2.0 }
    }

    Connections {
        target: root.player
        function onSpeedChanged() {
            root.follow(root.player.speed)
        }
    }

    Text {
        id: title
        x: Theme.spacing
        height: Theme.itemHeight
        verticalAlignment: Text.AlignVCenter
        text: qsTr("Play speed")
        color: Theme.colorWhite
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontPixel
    }
    Column {
        anchors.top: title.bottom
        width: root.width
        Repeater {
            model: speeds
            delegate: Rectangle {
                objectName: "speed_" + model.name
                width: root.width
                height: Theme.itemHeight
                color: speedMouse.containsMouse ? Theme.colorBlack2 : Theme.transparent
                Text {
                    anchors.centerIn: parent
                    text: model.name
                    color: index === root.selectedIndex ? Theme.normalblue : Theme.colorWhite
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontPixelSmall
                }
                MouseArea {
                    id: speedMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        root.selectedIndex = index
                        if (root.player)
                            root.player.speed = model.value
                        root.chosen()
                    }
                }
            }
        }
    }
}
