import QtQuick 2.15
import QtQuick.Dialogs 1.3 as Dialogs

// The desktop's chooser of files, or of one folder. It reports what the user
// selected: a folder selected in the list counts as chosen without being
// entered first.
Dialogs.FileDialog {
    id: root
    selectExisting: true
    modality: Qt.ApplicationModal

    // The chosen files, or the one chosen folder, as URLs.
    signal chosen(var urls)

    // The folder it opens in (a URL); empty: where it was left.
    property url startFolder

    // The URL of a local folder.
    function urlOf(path) {
        return "file://" + path.split("/").map(encodeURIComponent).join("/")
    }
    function show() {
        // Tests answer through zrComm.chooserAnswer() (ZR_CHOOSER_ANSWER)
        // instead of the desktop dialog; the answer comes after the call, as
        // the dialog's does.
        var answer = typeof zrComm !== "undefined" && zrComm ? zrComm.chooserAnswer() : undefined
        if (answer !== undefined && answer !== null) {
            var urls = root.selectFolder ? answer.slice(0, 1) : answer
            if (urls.length > 0)
                Qt.callLater(function() { root.chosen(urls) })
            return
        }
        open()
        // The desktop's dialog is made by the first open and misses a folder
        // given before it: the folder is given again once it shows.
        if (startFolder.toString() !== "")
            folder = startFolder
    }

    onAccepted: {
        var urls = []
        if (root.selectFolder) {
            if (root.fileUrl.toString() !== "")
                urls.push(root.fileUrl)
        } else {
            for (var i = 0; i < root.fileUrls.length; ++i)
                urls.push(root.fileUrls[i])
        }
        if (urls.length > 0)
            root.chosen(urls)
    }
}
