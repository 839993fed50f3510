import QtQuick 2.15
import Zandoril.Theme 1.0
import "../base"

// One button of a floating tool bar: an operation icon with its tooltip.
SKIconButton {
    property string iconName: ""
    property bool pressedIcon: false

    width: 50
    height: 45
    icon_width: Theme.toolIconWidth
    icon_height: Theme.toolIconHeight
    icon_url: iconName === "" ? "" : "qrc:/compoments/menu/images/tool_" + iconName + "@2x.png"
    icon_down: pressedIcon && iconName !== "" ? "qrc:/compoments/menu/images/tool_" + iconName + "_press@2x.png" : ""
    background_color: "transparent"
    background_Press_color: "transparent"
}
