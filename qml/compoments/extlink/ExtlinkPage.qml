import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../transfer"
import "Alert"
import "Page"

// The received-links area: a menu of the link browser, the downloads of
// received links and the finished transfers, and the dialogs of the browser.
Rectangle {
    id: root
    objectName: "extlinkPage"
    color: Theme.backgroundColor

    readonly property alias addAlert: addAlert
    readonly property alias checkAlert: checkAlert
    readonly property alias reportAlert: reportAlert
    readonly property alias shareAlert: shareAlert
    readonly property alias content: content
    readonly property alias failDialog: failDialog
    property int current: 0

    function select(index) {
        current = index
        content.sourceComponent = index === 0 ? browserPage : index === 1 ? downloadPage : finishedPage
    }
    // A link given at start-up or by another launch: the browser offers it.
    function switchExtlinkAdd() {
        select(0)
        if (!zrSdk.extraExtlink.shareId)
            return
        if (content.item && typeof content.item.takePendingLink === "function")
            content.item.takePendingLink()
    }

    Rectangle {
        id: menu
        objectName: "extlinkMenu"
        width: Theme.tabMenuWidth
        height: parent.height
        color: Theme.colorWhite
        Column {
            anchors.fill: parent
            anchors.topMargin: Theme.spacing
            Repeater {
                model: [
                    { "name": qsTr("hp_extlink"), "count": 0 },
                    { "name": qsTr("hp_Download"), "count": zrSdk.downTaskNum },
                    { "name": qsTr("hp_Finish"), "count": 0 }
                ]
                delegate: ItemDelegate {
                    objectName: "extlinkMenu" + index
                    width: menu.width
                    height: 40
                    highlighted: root.current === index
                    onClicked: root.select(index)
                    contentItem: Item {
                        Text {
                            anchors.left: parent.left
                            anchors.leftMargin: Theme.spacing
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.name
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: root.current === index ? Theme.themeColor : Theme.textColor
                        }
                        Rectangle {
                            visible: modelData.count > 0
                            anchors.right: parent.right
                            anchors.rightMargin: Theme.spacing
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(18, countText.width + 8)
                            height: 18
                            radius: 9
                            color: Theme.themeColor
                            Text {
                                id: countText
                                anchors.centerIn: parent
                                text: modelData.count
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.fontPixelSmall
                                color: Theme.colorWhite
                            }
                        }
                    }
                }
            }
        }
        Rectangle {
            anchors.right: parent.right
            width: 1
            height: parent.height
            color: Theme.lineColor
        }
    }

    Loader {
        id: content
        objectName: "extlinkContent"
        anchors.left: menu.right
        anchors.right: parent.right
        height: parent.height
        sourceComponent: browserPage
    }

    Component {
        id: browserPage
        ExtExtlinkPage {
            addAlert: root.addAlert
            checkAlert: root.checkAlert
            reportAlert: root.reportAlert
            shareAlert: root.shareAlert
        }
    }
    // The application's queues: received links download into them.
    Component {
        id: downloadPage
        ExtDownloadPage {
            onFailDetail: failDialog.show(title, true, file)
        }
    }
    Component {
        id: finishedPage
        ExtFinishPage {}
    }

    TSFailTaskAlert {
        id: failDialog
        zr: zrFinish
    }
    AddExtlinkAlert {
        id: addAlert
    }
    CheckExtlinkAlert {
        id: checkAlert
    }
    ReportExtlinkAlert {
        id: reportAlert
    }
    ShareExtlinkAlert {
        id: shareAlert
    }
}
