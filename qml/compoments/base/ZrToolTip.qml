import QtQuick 2.15
import QtQuick.Controls 2.15
import Zandoril.Theme 1.0

// Tooltip listing a file's name, size and modification time.
ToolTip {
    id: root
    width: 300
    delay: 500
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontPixel

    property var infos: ({})
    property var filters: ["fileName", "fileSize", "modifyTime"]
    property var types: ["string", "size", "time"]
    readonly property string defaultSizeHeading: qsTr("fileSize")
    property string sizeHeading: defaultSizeHeading
    property var displays: [qsTr("fileName"), sizeHeading, qsTr("modifyTime")]

    function escapeHtml(s) {
        return s.replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    function buildText(info) {
        var rows = []
        for (var i = 0; i < filters.length; ++i) {
            var key = filters[i]
            if (!info || info[key] === undefined)
                continue
            var v = info[key]
            var kind = types[i]
            if (kind === "size")
                v = fileSizeformat(v)
            else if (kind === "time")
                v = formatTimeString(v)
            // "&" would start an entity in the rich text.
            v = escapeHtml(String(v).replace(/&/g, "|"))
            rows.push(displays[i] + " : " + v)
        }
        return "<html><body>" + rows.join("<br />") + "</body></html>"
    }

    text: buildText(infos)

    background: Rectangle { color: Theme.placeHolderText }
    contentItem: Text {
        text: root.text
        textFormat: Text.RichText
        wrapMode: Text.WrapAnywhere
        font: root.font
        color: Theme.textColor
    }
}
