import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// What the client offers, one slide every 3 seconds.
Rectangle {
    id: root
    objectName: "playPicture"
    color: Theme.backgroundColor

    property int current: 0
    readonly property var slides: [
        { "img": "qrc:/compoments/login/images/login_guide_1.png",
          "title": qsTr("login_guid_down_title_1"), "tip": qsTr("login_guid_down_tip_1") },
        { "img": "qrc:/compoments/login/images/login_guide_2.png",
          "title": qsTr("login_guid_down_title_2"), "tip": qsTr("login_guid_down_tip_2") },
        { "img": "qrc:/compoments/login/images/login_guide_3.png",
          "title": qsTr("login_guid_down_title_3"), "tip": qsTr("login_guid_down_tip_3") }
    ]

    Timer {
        interval: 3000
        repeat: true
        running: root.visible
        onTriggered: root.current = (root.current + 1) % root.slides.length
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 80
        spacing: 18

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 240
            height: 160
            source: root.slides[root.current].img
        }
        BaseText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.slides[root.current].title
            font.pixelSize: 20
            font.bold: true
        }
        BaseText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.slides[root.current].tip
            color: Theme.textColor2
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Repeater {
                model: root.slides.length
                Rectangle {
                    width: index === root.current ? 18 : 6
                    height: 6
                    radius: 3
                    color: index === root.current ? Theme.themeColor : Theme.placeHolderText
                }
            }
        }
    }
}
