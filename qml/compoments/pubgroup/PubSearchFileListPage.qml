import QtQuick 2.15

// The matches of a search in a group folder: a folder page listing by its
// keyword (the folder open when the search began).
PubGroupFileListPage {
    objectName: "pubSearchFileListPage"
}
