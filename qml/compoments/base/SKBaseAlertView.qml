import QtQuick 2.15
import QtQuick.Window 2.15
import QtGraphicalEffects 1.15
import Zandoril.Theme 1.0
import "js/modalkeys.js" as ModalKeys

// Generic modal overlay: a dimmed layer over the window with a centred box
// showing bodyArea.
Rectangle {
    id: root
    anchors.fill: parent
    color: Theme.maskColor
    visible: isShow
    opacity: 0

    property bool isShow: false
    property real content_width: 400
    property real content_height: 300
    property Component bodyArea: null
    property alias bodyItem: bodyLoader.item
    property var accepted: null
    property var rejected: null
    property string title: ""
    property int fadeDuration: 200
    // Set once the overlay has shown: from then on its body stays.
    property bool bodyMade: false
    // Shades the whole window from the window's dialog layer, where the main
    // window has one, so that no page's floating notice stands above it and
    // its box is centred on the window; false keeps it over its own page.
    property bool windowModal: true
    onIsShowChanged: {
        if (!isShow)
            return ModalKeys.giveBack(root, Window.activeFocusItem)
        bodyMade = true
        if (windowModal && typeof sg_shades !== "undefined" && sg_shades) {
            if (parent !== sg_shades)
                parent = sg_shades
            sg_shades.raise(root)
        }
        ModalKeys.take(root, Window.activeFocusItem)
    }
    // What had the keyboard before it showed.
    property Item focusBefore: null
    // Escape does what the close button of its head does.
    Keys.onEscapePressed: function(event) {
        var close = ModalKeys.closeButton(bodyItem)
        if (close)
            close.clicked()
        else
            event.accepted = false
    }

    signal showAction()
    signal dissminsAction()

    function show() {
        fadeOut.stop()
        showAction()
        isShow = true
        fadeIn.restart()
    }
    function dissmis() {
        fadeIn.stop()
        fadeOut.restart()
    }

    NumberAnimation {
        id: fadeIn
        target: root
        property: "opacity"
        to: 1
        duration: root.fadeDuration
    }
    SequentialAnimation {
        id: fadeOut
        NumberAnimation {
            target: root
            property: "opacity"
            to: 0
            duration: root.fadeDuration
        }
        ScriptAction {
            script: {
                root.isShow = false
                root.dissminsAction()
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }

    // The shadow's effect items are made while the overlay is shown: hidden
    // at start-up, it cost the login page's first frame.
    Loader {
        anchors.fill: box
        active: root.visible
        sourceComponent: DropShadow {
            source: box
            horizontalOffset: 3
            verticalOffset: 3
            radius: 8
            samples: 17
            color: Qt.rgba(0, 0, 0, 0.15)
        }
    }

    Rectangle {
        id: box
        width: root.content_width
        height: root.content_height
        anchors.centerIn: parent
        radius: 8
        color: Theme.colorWhite

        Item {
            id: bodyHolder
            anchors.fill: parent
            layer.enabled: root.visible && GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: OpacityMask {
                maskSource: Rectangle {
                    width: bodyHolder.width
                    height: bodyHolder.height
                    radius: box.radius
                }
            }
            // The body is made the first time the overlay shows, then kept
            // (what was typed stays): hidden dialogs cost the first frame.
            Loader {
                id: bodyLoader
                anchors.fill: parent
                active: root.isShow || root.bodyMade
                sourceComponent: root.bodyArea
            }
        }
    }
}
