import QtQuick 2.15

// A horizontal strip of tab cells over its own model.
ListView {
    id: root
    orientation: ListView.Horizontal
    clip: true
    height: 30
    interactive: false

    property int selectIndex: 0
    property int fontSize: 12
    property real lineHeight: 1.5
    property real cellWidth: 55
    property real margin: 6
    readonly property alias tabModel: tabModel

    signal tabCellClick(int i)

    function addTabItem(name, index, actvie) {
        tabModel.append({ "title": name, "num": index, "select": actvie === undefined ? false : actvie })
    }
    function selectTabIndex(index) {
        if (selectIndex >= 0 && selectIndex < tabModel.count)
            tabModel.setProperty(selectIndex, "select", false)
        if (index >= 0 && index < tabModel.count)
            tabModel.setProperty(index, "select", true)
        selectIndex = index
    }

    model: ListModel { id: tabModel }

    delegate: SKTabItemView {
        width: root.cellWidth
        height: root.height
        title: model.title
        selected: model.select
        fontSize: root.fontSize
        lineHeight: root.lineHeight
        margin: root.margin
        onClicked: {
            root.selectTabIndex(index)
            root.tabCellClick(model.num)
        }
    }
}
