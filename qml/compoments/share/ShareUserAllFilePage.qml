import QtQuick 2.15

// Every file the device's users share.
ShareFilePage {
    objectName: "shareUserAllFilePage"
    accessId: ""
}
