import QtQuick 2.15
import QtQuick.Window 2.15

Window {
    id: mainWindow
    width: 1000
    height: 700
    minimumWidth: 1000
    minimumHeight: 650
    visible: true
    title: "Zandoril"
}
