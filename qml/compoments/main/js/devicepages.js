.pragma library

// The pages a device tab shows, by name, and the file that holds each. A page
// whose file is empty here is not in this version yet: the tab shows the
// "coming soon" page in its place. When a page lands, its line gets its file.
var files = {
    // Tabs of the device page.
    "HomePage": "qrc:/compoments/home/HomePage.qml",
    "SharePage": "",
    "PubGroupPage": "",
    "TransferPage": "",
    "DevicePage": "",
    // Entries of the home page.
    "AllPage": "qrc:/compoments/file/AllPage.qml",
    "PicturePage": "",
    "VideoPage": "",
    "MusicPage": "",
    "DocPage": "",
    "LabelPage": "",
    "CollectPage": "",
    "SafeBoxPage": "",
    "ExtlinkPage": "qrc:/compoments/extlink/Page/MyExtlinkPage.qml",
    "RecyclePage": "",
    "SmartDownPage": "",
    "SambaPage": "",
    "UsbPage": ""
}

function url(name) {
    return files[name] || ""
}

function isBuilt(name) {
    return url(name) !== ""
}
