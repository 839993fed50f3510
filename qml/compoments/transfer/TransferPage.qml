import QtQuick 2.15
import Zandoril.Model 1.0
import Zandoril.Theme 1.0
import "../base"
import "../main/View"

// The transfer page of a device tab: uploads, downloads and finished
// transfers, one tab at a time (a tab's list is made afresh when it is shown).
Rectangle {
    id: root
    objectName: "transferPage"
    color: Theme.backgroundColor

    // 0 uploads, 1 downloads, 2 finished.
    property int currentTab: 0
    readonly property alias content: content
    readonly property alias failDialog: failDialog

    function showTab(index) {
        currentTab = index
        content.sourceComponent = index === 0 ? uploadPage : index === 1 ? downloadPage : finishPage
    }

    Rectangle {
        id: tabColumn
        objectName: "ts_tabs"
        width: Theme.tabMenuWidth
        height: parent.height
        color: Theme.colorWhite
        Column {
            anchors.top: parent.top
            anchors.topMargin: 16
            width: parent.width
            spacing: 4
            TS_TabItem {
                objectName: "ts_tab_upload"
                width: parent.width
                text: qsTr("hp_Upload")
                icon_name: "upload"
                badge: zrTab.upTaskNum
                selected: root.currentTab === 0
                onClicked: root.showTab(0)
            }
            TS_TabItem {
                objectName: "ts_tab_download"
                width: parent.width
                text: qsTr("hp_Download")
                icon_name: "download"
                badge: zrTab.downTaskNum
                selected: root.currentTab === 1
                onClicked: root.showTab(1)
            }
            TS_TabItem {
                objectName: "ts_tab_finish"
                width: parent.width
                text: qsTr("hp_Finish")
                icon_name: "finish"
                selected: root.currentTab === 2
                onClicked: root.showTab(2)
            }
        }
        DeviceSizeView {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            size: zrTab.deviceSize || ({})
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
        objectName: "ts_content"
        anchors.left: tabColumn.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }

    Component {
        id: uploadPage
        TS_QueuePanel {
            objectName: "ts_upload_page"
            isDown: false
            tsModel: UploadFileModel {
                zr: zrTab.zrUpload
                zrfs: zrTab.zrFinish
            }
            onFailDetail: failDialog.show(title, false, file)
        }
    }
    Component {
        id: downloadPage
        TS_QueuePanel {
            objectName: "ts_download_page"
            isDown: true
            tsModel: DownloadFileModel {
                down: zrTab.zrDown
                zrfs: zrTab.zrFinish
            }
            onFailDetail: failDialog.show(title, true, file)
        }
    }
    Component {
        id: finishPage
        TS_FinishPanel {
            objectName: "ts_finish_page"
            tsModel: TSFinishFileModel {
                zr: zrTab.zrFinish
            }
        }
    }

    // Failed files are filed by their folder row alone: the application's
    // reader answers for every device.
    TSFailTaskAlert {
        id: failDialog
        zr: zrFinish
    }

    Component.onCompleted: showTab(0)
}
