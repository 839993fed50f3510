import "../../base/Dialog"

// The name dialog for a rename.
SKDialog {
}
