import QtQuick 2.15

// The files one user shares (accessId, userName).
ShareFilePage {
    objectName: "shareUserFilePage"
}
