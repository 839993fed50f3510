import QtQuick 2.15
import Zandoril.Theme 1.0

// A breadcrumb row over a trail model given from outside.
ListView {
    id: root
    width: 300
    height: Theme.menuBarHeight
    orientation: ListView.Horizontal
    interactive: false
    clip: true

    property string icon_url: "qrc:/compoments/base/Image/breadcrumb/breadcrumb.png"

    signal clicked(int index)

    delegate: SKIconLink {
        height: root.height
        link_txt: model["$NavName"]
        icon_url: root.icon_url
        onClicked: root.clicked(index)
    }
}
