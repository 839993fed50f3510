import Zandoril.Core 1.0

// The recycle bin; its action empties the bin.
ListPage {
    objectName: "recyclePage"
    title: qsTr("Recycle")
    tab: "Recycle"
    searchable: false
    showBtn: true
    btnIcon: "qrc:/compoments/base/Image/oper/clearup_fg@2x.png"
    btnTitle: qsTr("Clear Up")
    onAction: dataPanel.fileClearUp()
}
