import QtQuick 2.15
import Zandoril.Theme 1.0

// A breadcrumb row over its own list of labels.
ListView {
    id: root
    height: Theme.menuBarHeight
    orientation: ListView.Horizontal
    interactive: false
    clip: true

    property string icon_url: "qrc:/compoments/base/Image/breadcrumb/breadcrumb.png"
    property int steupIndex: 1
    readonly property alias crumbs: crumbModel

    signal clicked(int index)

    model: ListModel { id: crumbModel }

    function add(name) {
        crumbModel.append({ "label": name })
    }
    function remove() {
        if (crumbModel.count > steupIndex)
            crumbModel.remove(crumbModel.count - 1)
    }
    function last() {
        if (crumbModel.count <= steupIndex)
            return { "label": "undefined" }
        return crumbModel.get(crumbModel.count - 1)
    }
    function itemRename(index, newName) {
        if (index >= 0 && index < crumbModel.count)
            crumbModel.setProperty(index, "label", newName)
    }
    function clear() {
        crumbModel.clear()
    }
    function goIndex(index) {
        var dropped = false
        while (crumbModel.count - 1 > index && crumbModel.count > steupIndex) {
            crumbModel.remove(crumbModel.count - 1)
            dropped = true
        }
        if (dropped)
            clicked(Math.max(0, index - (steupIndex - 1)))
    }

    delegate: SKIconLink {
        height: root.height
        link_txt: model.label
        icon_url: root.icon_url
        onClicked: root.goIndex(index)
    }
}
