import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0

// Back button and crumbs of a link browser: one crumb per open level.
Rectangle {
    id: root
    height: Theme.tipBarHeight + 8
    color: Theme.backgroundColor

    readonly property alias crumbs: crumbModel
    readonly property int count: crumbModel.count
    // The first crumb's words: bound by the browser, so that they follow a
    // switch of the language (a name kept in the crumbs' model would not).
    property string title: ""

    signal backClicked()
    signal crumbClicked(int index)

    function push(name) {
        crumbModel.append({"name": name})
    }
    function pop() {
        if (crumbModel.count > 1)
            crumbModel.remove(crumbModel.count - 1)
    }
    // Keeps the crumbs up to index.
    function popTo(index) {
        while (crumbModel.count > index + 1)
            crumbModel.remove(crumbModel.count - 1)
    }
    function nameAt(i) {
        return i === 0 && root.title !== "" ? root.title : crumbModel.get(i).name
    }
    function names() {
        var out = []
        for (var i = 0; i < crumbModel.count; ++i)
            out.push(nameAt(i))
        return out
    }

    ListModel {
        id: crumbModel
    }

    AbstractButton {
        id: back
        objectName: "backButton"
        width: 24
        height: 24
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacing
        anchors.verticalCenter: parent.verticalCenter
        enabled: crumbModel.count > 1
        opacity: enabled ? 1 : 0.4
        contentItem: Image {
            source: "qrc:/compoments/extlink/Image/extlink_back@2x.png"
            fillMode: Image.PreserveAspectFit
        }
        onClicked: root.backClicked()
    }
    ListView {
        objectName: "crumbList"
        anchors.left: back.right
        anchors.leftMargin: Theme.spacing
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        orientation: ListView.Horizontal
        clip: true
        model: crumbModel
        delegate: Row {
            height: root.height
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: index > 0
                text: " > "
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontPixel
                color: Theme.textColor3
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: index === 0 && root.title !== "" ? root.title : model.name
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontPixel
                color: index === crumbModel.count - 1 ? Theme.textColor : Theme.themeColor
                MouseArea {
                    anchors.fill: parent
                    enabled: index < crumbModel.count - 1
                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: root.crumbClicked(index)
                }
            }
        }
    }
}
