import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0

// The thin scroll bar of the picker lists.
ScrollBar {
    id: root
    width: 6
    policy: ScrollBar.AsNeeded
    background: Rectangle {
        radius: 5
        color: "#EFEFEF"
    }
    contentItem: Rectangle {
        implicitWidth: 6
        radius: 5
        color: Theme.placeHolderText
    }
}
