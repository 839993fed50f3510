import "../../base/Dialog"

// The name dialog for a label.
SKDialog {
    objectName: "newLabelDialog"
    icon_url: "qrc:/compoments/file/images/label_type@2x.png"
}
