import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"
import "../../menu"

// The tool bar of a file page: upload and the page's action button on the
// left; search, view style and refresh on the right.
Rectangle {
    id: root
    height: Theme.menuBarHeight
    color: Theme.transparent

    property real btnWH: 30
    property real iconWH: 18
    property bool isGrid: false
    property bool showBtn: false
    property bool showUp: false
    // A public group's upload opens even where the session forbids uploads.
    property bool isGroup: false
    property string btn_icon: "qrc:/compoments/file/images/new_folder@2x.png"
    property string btn_title: qsTr("New Folder")
    property alias search_visible: search.visible
    property alias search_keyword: search.value

    signal newFolder()
    signal showViewStyle(bool isGrid)
    signal refershData()
    signal searchKeyValue(string value)
    // The search box was emptied: a search shown ends.
    signal searchCleared()
    signal upFileClicked()
    signal upFolderClicked()

    // Uploads go through the device page's file chooser.
    onUpFileClicked: if (typeof sg_chooseUploads === "function") sg_chooseUploads(false)
    onUpFolderClicked: if (typeof sg_chooseUploads === "function") sg_chooseUploads(true)

    function clearQueryText() {
        search.value = ""
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        UploadMenu {
            objectName: "uploadMenu"
            visible: root.showUp
            isGroup: root.isGroup
            onUpFileClicked: root.upFileClicked()
            onUpFolderClicked: root.upFolderClicked()
        }
        SKBgButton {
            id: action
            objectName: "pageAction"
            visible: root.showBtn
            width: actionRow.implicitWidth + 20
            text: ""
            onClicked: root.newFolder()
            Row {
                id: actionRow
                anchors.centerIn: parent
                spacing: 5
                Image {
                    width: 14
                    height: 14
                    anchors.verticalCenter: parent.verticalCenter
                    source: root.btn_icon
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.btn_title
                    textFormat: Text.PlainText
                    color: Theme.colorWhite
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
    }

    SKIconButton {
        id: refresh
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        width: root.btnWH
        height: root.btnWH
        icon_width: root.iconWH
        icon_height: root.iconWH
        icon_url: "qrc:/compoments/file/images/refresh@2x.png"
        tip_text: qsTr("Refresh")
        onClicked: root.refershData()
    }
    SKIconButton {
        id: viewStyle
        anchors.right: refresh.left
        anchors.verticalCenter: parent.verticalCenter
        width: root.btnWH
        height: root.btnWH
        icon_width: root.iconWH
        icon_height: root.iconWH
        icon_url: root.isGrid ? "qrc:/compoments/file/images/view_list@2x.png" : "qrc:/compoments/file/images/view_grid@2x.png"
        tip_text: root.isGrid ? qsTr("List") : qsTr("Grid")
        onClicked: {
            root.isGrid = !root.isGrid
            root.showViewStyle(root.isGrid)
        }
    }
    SKSearch {
        id: search
        anchors.right: viewStyle.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 220
        height: 25
        onValueChanged: if (value === "") root.searchCleared()
        onEnter: {
            search.forceActiveFocus()
            if (search.value.trim() !== "")
                root.searchKeyValue(search.value)
        }
    }
}
