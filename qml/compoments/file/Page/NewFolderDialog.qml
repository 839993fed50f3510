import "../../base/Dialog"

// The name dialog for a new folder.
SKDialog {
}
