pragma Singleton
import QtQuick 2.15

// Colours, sizes and fonts of every page and widget.
QtObject {
    id: theme

    readonly property color transparent: "transparent"
    readonly property color splitLine: "#E8ECEF"
    readonly property color normalblue: "#2DA4FF"
    readonly property color darkblue: "#2392E6"
    readonly property color darkblue3: "#56B6FF"
    readonly property color darkblue2: Qt.rgba(45 / 255, 164 / 255, 255 / 255, 0.2)
    readonly property color graylight: "#FAFAFA"
    readonly property color darkGray: "#F0F4F5"
    readonly property color darkGray2: "#EEEEEE"
    readonly property color darkGray3: "#F1F1F1"
    readonly property color darkGray4: "#4C4C4C"
    readonly property color colorCircular: Qt.rgba(188 / 255, 202 / 255, 224 / 255, 0.3)
    readonly property color colorGray: Qt.rgba(0, 0, 0, 0.5)
    readonly property color disableblue: "#ABDBFFFF"
    readonly property color normalText: "#252631"
    readonly property color errorText: "#FF3B30"
    readonly property color noticeText: "#98A9BC"
    readonly property color frameLine: "#E4E7ED"
    readonly property color placeHolderText: "#D7DBE0"
    readonly property color colorWhite: "#FFFFFF"
    readonly property color colorLine: "#484848"
    readonly property color colorLine2: "#D7DBE0"
    readonly property color colorBg: "#333333"
    readonly property color colorBlack: "#000000"
    readonly property color colorBlack2: Qt.rgba(1, 1, 1, 0.08)
    readonly property color btnPressedColor: Qt.rgba(0, 0, 0, 0.1)
    readonly property color btnReleasedColor: transparent
    readonly property color tipBarColor: "#F1F1F3"
    readonly property color statusBarColor: Qt.rgba(240 / 255, 244 / 255, 245 / 255, 0.9)

    property color themeColor: "#2DA4FF"
    property color backgroundColor: "#F7F7F9"
    property color backgroundColor_hover: "#F1F1F3"
    property color textColor: "#252631"
    property color textColor2: "#4D6074"
    property color textColor3: "#98A9BC"
    // Disabled controls read as disabled (grey, unlike an enabled button's
    // blue or white) and stay legible: their text keeps at least 4.5:1
    // against their fill and against white. Never dimmed by opacity.
    property color textColor_disabled: "#5A6779"
    readonly property color disabledFill: "#E6EAEF"
    readonly property color disabledBorder: "#D5DBE3"
    property color cellSelectColor: Qt.rgba(45 / 255, 164 / 255, 255 / 255, 0.1)
    property color lineColor: "#E8ECEF"
    property color borderColor: "#DDDDDD"
    property color maskColor: Qt.rgba(0, 0, 0, 0.3)
    property color tipTextColor: "#FFFFFF"
    property color tipBackgroundColor: "#333333"
    property color tipBorderColor: "#484848"

    readonly property int smallSize: 10
    readonly property int largeSize: 16
    readonly property real margin: 20
    readonly property real smallMargin: 5
    readonly property real smallmMargin: 2.5
    readonly property int spacing: 10
    readonly property int padding: 5
    readonly property int radius: 8
    readonly property int btnSize: 50
    readonly property int btnMargin: 5
    readonly property int btnImgSize: 24
    readonly property int cellHeadHeight: 30
    readonly property int cellHeadIconHeight: 14
    readonly property int cellHeight: 51
    readonly property int cellIconHeight: 28
    readonly property int cellNameWidth: 300
    readonly property int cellModifyWidth: 160
    readonly property int cellSizeWidth: 100
    readonly property int menuBarHeight: 38
    readonly property int menuBarButtonHeight: 26
    readonly property int tipBarHeight: 22
    readonly property int tipBarButtonHeight: 16
    readonly property int statusBarHeight: 44
    // The tool bar that floats over a list while rows are selected, and its
    // gap above the list's bottom (the count bar, where there is one).
    readonly property int floatingBarHeight: 45
    readonly property int floatingBarGap: 35
    readonly property int tabMenuWidth: 160
    readonly property int barHeight: 38
    readonly property int itemHeight: 30
    readonly property int iconHeight: 16
    readonly property int iconWidth: iconHeight
    readonly property int iconHeight2: 14
    readonly property int iconWidth2: iconHeight2
    readonly property int iconHeight3: 11
    readonly property int iconWidth3: iconHeight3
    property real tipBorderWidth: 1
    // How far a row's tooltip sits below and right of the pointer.
    readonly property int tipPointerGap: 16
    property real tipRadius: 3
    property int navTitleHeight: 40
    property int navTitleFontPixel: 13
    property real toolIconWidth: 20
    property real toolIconHeight: 20

    property string fontFamily: "Microsoft YaHei"
    property int fontPixel: 12
    property int fontPixelSmall: 11
    property int fontPixelMSmall: 10
    property font font: Qt.font({ family: fontFamily, pixelSize: fontPixel })

    // Font sizes by the screen's pixel density (pixels per millimetre).
    function adjustFontPixelSize(pixelDensity) {
        console.log("Theme.adjustFontPixelSize pixelDensity:", pixelDensity)
        var d = Math.round(pixelDensity * 100)
        if (d >= 428) {
            fontPixel = 14
            fontPixelSmall = 13
            fontPixelMSmall = 12
        } else if (d >= 364) {
            fontPixel = 12
            fontPixelSmall = 11
            fontPixelMSmall = 10
        } else {
            fontPixel = 12
            fontPixelSmall = 11
            fontPixelMSmall = 10
        }
    }
}
