import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Zandoril.Theme 1.0
import "../base"
import "../main"

// After a login: a tab bar with the hidden home tab and one tab per opened
// device, over a stack with one page per tab (the i-th tab and the i-th page
// belong to the same device).
Item {
    id: mainLayout
    objectName: "mainLayout"

    readonly property alias bar: bar
    readonly property alias layout: layout

    function switchTabBar(device, isLocal) {
        var index = getPageIndex(device.deviceId)
        if (index >= 0) {
            bar.setCurrentIndex(index)
            return
        }
        var tab = tabComponent.createObject(bar, {
            "text": device.deviceOwnerName,
            "deviceId": device.deviceId
        })
        if (device.deviceIcon)
            tab.leftIcon = device.deviceIcon
        tab.rightClicked.connect(function(deviceId) { closePage(deviceId) })
        bar.addItem(tab)
        var page = pageComponent.createObject(layout, {
            "deviceInfo": device,
            "isLocalLogin": isLocal
        })
        // The tab reads the device's name as its session has it: a rename
        // shows at once.
        tab.text = Qt.binding(function() { return page.session.title || device.deviceOwnerName })
        bar.setCurrentIndex(bar.count - 1)
    }

    function getPageIndex(deviceId) {
        for (var i = 0; i < bar.count; ++i) {
            if (bar.itemAt(i).deviceId === deviceId)
                return i
        }
        return -1
    }

    function removeAt(index) {
        // The tab first: closing the current one makes the tab before it current.
        bar.removeItem(bar.itemAt(index))
        var page = layout.children[index]
        // Out of the stack at once, so later indexes keep matching the tabs.
        page.parent = null
        page.destroy()
    }

    function closePage(deviceId) {
        var index = getPageIndex(deviceId)
        if (index > 0)
            removeAt(index)
    }

    function closeAll() {
        while (bar.count > 1)
            removeAt(bar.count - 1)
    }

    TabBar {
        id: bar
        objectName: "tabBar"
        width: parent.width
        height: 38
        leftPadding: 60
        background: Rectangle {
            color: Theme.colorWhite
        }

        SKTabButton2 {
            text: "welcome"
            deviceId: "welcome"
            width: 1
            visible: false
            rightVisible: false
            textVisible: false
        }
    }

    SKIconButton {
        objectName: "homeButton"
        x: 0
        y: 0
        width: 60
        height: 38
        icon_width: 24
        icon_height: 24
        icon_url: bar.currentIndex === 0 ? "qrc:/compoments/base/Image/home_fg.png"
                                         : "qrc:/compoments/base/Image/home_bg.png"
        onClicked: bar.setCurrentIndex(0)
    }

    StackLayout {
        id: layout
        objectName: "pageStack"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        currentIndex: bar.currentIndex

        WelcomePage {
            id: welcomePage
        }
    }

    Component {
        id: tabComponent
        SKTabButton2 {}
    }

    Component {
        id: pageComponent
        MainPage {}
    }

    Connections {
        target: zrSdk
        function onSwitchTab(value) {
            switchTabBar(value, false)
        }
        function onSwitchLocal(value) {
            switchTabBar(value, true)
        }
        function onExtraExtlinkChanged() {
            if (zrSdk.extraExtlink.shareId)
                bar.setCurrentIndex(0)
        }
    }

    Component.onCompleted: zrSdk.appReport()
}
