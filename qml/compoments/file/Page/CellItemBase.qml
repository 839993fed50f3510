import QtQuick 2.15
import Zandoril.Theme 1.0
import "../../base"

// What a row and a grid cell share: the file's values, the look states, the
// click handling, and the tooltip.
Item {
    id: root

    property bool selected: false
    property string fileIcon: ""
    property string fileName: ""
    property string fileSize: ""
    property string modifyTime: ""
    // The tooltip's word for fileSize (a label's row holds its file count there).
    property string sizeHeading: ""
    property bool isLove: false
    property bool isShare: false
    property bool isLabel: false
    property int fileType: 0
    property int editType: 0
    readonly property int isState: selected ? 2 : (pointed ? 1 : 0) // 0 normal, 1 hovered, 2 selected
    property int itemIndex: typeof index !== "undefined" ? index : -1
    // A picture of the file itself rather than the icon of its type.
    readonly property bool isThumb: fileIcon !== "" && fileIcon.toLowerCase().split("/").pop().indexOf("type_") !== 0
    // The pointer is over the cell. The mouse area alone also counts a press
    // as hovering, and keeps it when its cell is laid out elsewhere before the
    // pointer leaves (a page still settling under the second click of a double
    // click): the window never tells it of a leave then. The hover handler
    // goes by the pointer's moves only.
    readonly property bool pointed: mouse.containsMouse && pointer.hovered
    readonly property alias hovered: root.pointed
    property QtObject tip: null

    signal cellClicked(int index)
    signal cellRightClicked(int index)
    signal cellDoubleClicked(int index)
    signal checkClicked(int index)

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        HoverHandler { id: pointer }
        // The tooltip is made on the first hover: a popup with its rich text
        // in every cell is most of a cell's cost.
        onEntered: if (!root.tip) root.tip = tipComponent.createObject(root)
        // A click selects at once, in order with what the user does next: a
        // click held back (to tell it from a double click) could land after a
        // tool bar action and after that action's answer, selecting again.
        // The second click of a double click gives no click.
        onClicked: mouse.button === Qt.RightButton ? root.cellRightClicked(root.itemIndex)
                                                   : root.cellClicked(root.itemIndex)
        onDoubleClicked: {
            if (mouse.button === Qt.LeftButton)
                root.cellDoubleClicked(root.itemIndex)
        }
    }

    Component {
        id: tipComponent
        ZrToolTip {
            visible: root.pointed && root.editType === 0
            infos: ({ "fileName": root.fileName, "fileSize": root.fileSize, "modifyTime": root.modifyTime })
            types: ["string", "string", "string"]
            sizeHeading: root.sizeHeading !== "" ? root.sizeHeading : defaultSizeHeading
        }
    }
}
