import QtQuick 2.15
import QtQuick.Controls 2.15

// Separator between groups of context-menu entries.
MenuSeparator {
    padding: 12
    contentItem: Rectangle {
        implicitWidth: 152
        implicitHeight: 1
        color: "#1E000000"
    }
}
