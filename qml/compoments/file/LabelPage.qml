import Zandoril.Core 1.0

// The user's labels; a label opens the page of its files.
ListPage {
    objectName: "labelPage"
    title: qsTr("Label")
    tab: "Label"
    showBtn: crumbs.count <= 1
    btnIcon: "qrc:/compoments/base/Image/oper/new_fg@2x.png"
    btnTitle: qsTr("New Label")
    onAction: dataPanel.newLabel()
}
