import QtQuick 2.15
import QtQuick.Controls 2.15
import "../base"
import "../base/Dialog"

// Local-account login of one device page: a header that follows the current
// page and a stack whose first page is the login.
SKBaseAlertView {
    id: root
    objectName: "localLoginAlert"
    content_width: 700
    content_height: 460

    // The device map to sign in to (Item's own "data" is its children).
    property var device: ({})
    property bool busy: false
    readonly property var stack: bodyItem ? bodyItem.stack : null

    function push(component) {
        if (stack)
            stack.push(component, {"dialog": root})
    }

    onShowAction: {
        if (stack)
            stack.pop(null)
    }

    bodyArea: Item {
        property alias stack: stack
        AlertHeadView {
            id: head
            width: parent.width
            title: stack.currentItem && stack.currentItem.title ? stack.currentItem.title : ""
            showBack: stack.depth > 1
            showHelp: stack.currentItem ? stack.currentItem.showHelp === true : false
            showClose: true
            onPopBack: stack.pop()
            onClicked: root.dissmis()
            onHelpClicked: sg_local_acount_info.show2()
        }
        StackView {
            id: stack
            anchors.top: head.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            initialItem: LocalLoginPage {
                dialog: root
            }
        }
        SKCircleIndicator {
            objectName: "localLoginBusy"
            anchors.centerIn: parent
            width: 40
            height: 40
            visible: root.busy
        }
    }
}
