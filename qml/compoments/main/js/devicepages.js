.pragma library

// The pages a device tab shows, by name, and the file that holds each. A page
// whose file is empty here is not in this version yet: the tab shows the
// "coming soon" page in its place. When a page lands, its line gets its file.
var files = {
    // Tabs of the device page.
    "HomePage": "qrc:/compoments/home/HomePage.qml",
    "SharePage": "qrc:/compoments/share/SharePage.qml",
    "PubGroupPage": "qrc:/compoments/pubgroup/PubGroupPage.qml",
    "TransferPage": "qrc:/compoments/transfer/TransferPage.qml",
    "DevicePage": "qrc:/compoments/device/DevicePage.qml",
    // Entries of the home page.
    "AllPage": "qrc:/compoments/file/AllPage.qml",
    "PicturePage": "qrc:/compoments/file/PicturePage.qml",
    "VideoPage": "qrc:/compoments/file/VideoPage.qml",
    "MusicPage": "qrc:/compoments/file/MusicPage.qml",
    "DocPage": "qrc:/compoments/file/DocPage.qml",
    "LabelPage": "qrc:/compoments/file/LabelPage.qml",
    "CollectPage": "qrc:/compoments/file/CollectPage.qml",
    "SafeBoxPage": "qrc:/compoments/file/SafeBoxPage.qml",
    "ExtlinkPage": "qrc:/compoments/file/Page/ExtlinkPage.qml",
    "RecyclePage": "qrc:/compoments/file/RecyclePage.qml",
    "SmartDownPage": "qrc:/compoments/transfer/SmartDownPage.qml",
    "SambaPage": "qrc:/compoments/file/SambaPage.qml",
    "UsbPage": "qrc:/compoments/file/UsbPage.qml"
}

function url(name) {
    return files[name] || ""
}

function isBuilt(name) {
    return url(name) !== ""
}
