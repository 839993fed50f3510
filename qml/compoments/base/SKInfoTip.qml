import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0

// Popup with the name, size and times of a file.
Popup {
    id: root
    parent: Overlay.overlay
    width: 300
    height: (22 + 5) * rows.count + 10
    padding: Theme.padding
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    readonly property var keys: [
        { key: "name", kind: "text", label: qsTr("name") },
        { key: "fileLen", kind: "size", label: qsTr("fileLen") },
        { key: "createTime", kind: "time", label: qsTr("createTime") },
        { key: "lastModified", kind: "time", label: qsTr("lastModified") }
    ]
    readonly property alias rowModel: rows

    function show(info, px, py) {
        x = px
        y = py
        rows.clear()
        for (var i = 0; i < keys.length; ++i) {
            var k = keys[i]
            if (!info || info[k.key] === undefined)
                continue
            var v = info[k.key]
            if (k.kind === "size")
                v = fileSizeformat(v)
            else if (k.kind === "time")
                v = formatTimeString(v)
            rows.append({ label: k.label, value: String(v) })
        }
        open()
    }

    ListModel { id: rows }

    background: Rectangle { color: Theme.placeHolderText }

    Column {
        spacing: 5
        Repeater {
            model: rows
            Row {
                height: 22
                spacing: 2
                Text {
                    text: model.label + ":"
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontPixel
                    color: Theme.textColor
                    height: 22
                    verticalAlignment: Text.AlignVCenter
                }
                SKCutText {
                    width: 300 - 2 * Theme.padding - 80
                    text: model.value
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontPixel
                    color: Theme.textColor
                    height: 22
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
