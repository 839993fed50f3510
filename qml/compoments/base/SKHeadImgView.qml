import QtQuick 2.15
import QtGraphicalEffects 1.15
import Zandoril.Theme 1.0
import Zandoril.PaintItem 1.0

// A user's round head image, fetched by the head-image fetcher.
Rectangle {
    id: root
    width: 40
    height: 40
    radius: width / 2
    color: Theme.themeColor

    property string url: ""
    property string placeholder: ":/compoments/base/Image/user_head@2x.png"
    property var netDown: null

    SKNetworkImg {
        id: img
        anchors.fill: parent
        placeholder: root.placeholder
        url: root.url
        netDown: root.netDown
        visible: GraphicsInfo.api === GraphicsInfo.Software
    }
    OpacityMask {
        anchors.fill: parent
        source: img
        visible: GraphicsInfo.api !== GraphicsInfo.Software
        maskSource: Rectangle {
            width: root.width
            height: root.height
            radius: root.width / 2
        }
    }
}
