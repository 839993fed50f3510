import QtQuick 2.15
import Zandoril.PaintItem 1.0
import Zandoril.Theme 1.0

// A round user picture fetched through the head-image fetcher; the default
// picture until it arrives.
Item {
    id: root
    property string url: ""

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.lineColor
    }
    SKNetworkImg {
        anchors.fill: parent
        netDown: typeof zrNetDown !== "undefined" ? zrNetDown : null
        url: root.url
        placeholder: ":/compoments/base/Image/user_head@2x.png"
    }
}
