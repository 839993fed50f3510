import QtQuick 2.15
import Zandoril.Core 1.0

// The desktop's chooser of files, or of one folder (FileChooser): a folder
// selected in the list counts as chosen without being entered first.
FileChooser {
    // The URL of a local folder.
    function urlOf(path) {
        return "file://" + path.split("/").map(encodeURIComponent).join("/")
    }
    function show() {
        open()
    }
}
