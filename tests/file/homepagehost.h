#pragma once

// The window a device tab shows the home page in, with the main page's folder
// picker (`picker`), name dialog (`renameView`), toast, alert and drop area, and a session that holds the
// test's services: "device" (the file service), "thumbs" and "sg_diskModel".

#include "pagehost.h"

#include "models/file/disklistmodel.h"
#include "storages/thumb/zandorilthumb.h"
#include "storages/zandorildevice.h"

#include <memory>

struct HomePageHost : PageHost {
    ~HomePageHost() { close(); }

    // Makes the window; false (with the QML errors logged) when it cannot.
    bool open(ZandorilDevice* device, ZandorilThumb* thumbs)
    {
        QQmlContext* context = prepare(device, thumbs);
        disks.reset(new DiskListModel());
        disks->setZr(device);
        context->setContextProperty("sg_diskModel", disks.get());
        return create(kQml) && exposed();
    }
    // The window and engine go before the disk list they read.
    void close()
    {
        PageHost::close();
        disks.reset();
    }

    std::unique_ptr<DiskListModel> disks;

    static constexpr const char* kQml = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/compoments/base"
import "qrc:/compoments/home"
import "qrc:/compoments/device"
Window {
    width: 1000; height: 700; visible: true
    property alias home: home
    property alias session: zrTab
    property alias toast: sg_toast
    property alias picker: sg_folder
    property alias renameView: sg_renameView
    QtObject {
        id: zrSdk
        property var newTips: ({})
        function clearNewTip(which) {}
    }
    QtObject {
        id: zrTab
        property var zrDevice: device
        property var zrThumb: thumbs
        property bool isSort: false
        property int sortType: 3
        property bool noUploadPower: false
        property bool isUpRun: false
        property bool hasUp: false
        property int deivceType: 0
        property bool isPCDevice: false
        property bool isUsbPlug: false
        property var menuType: ({ photo: true, video: true, audio: true, doc: true, tag: true, collection: true,
                                  safeBox: true, recycle: true, smartDown: true, samba: true, usb: true,
                                  extlink: true })
        property var deviceSize: ({ pval: 0.4, pval2: 0.6, userSize: "4 GB", totalSize: "10 GB" })
        function showNoUploadAlertView() {}
    }
    Item { id: sg_drop_view; property var jsonFolder: undefined; function isRoot(f) { return f === undefined } }
    HomePage {
        id: home
        anchors.fill: parent
    }
    SKFolderView { id: sg_folder }
    RenameUserAlertView { id: sg_renameView }
    SKAlertView { id: sg_alert; objectName: "sg_alert" }
    SKMessage { id: sg_toast; objectName: "sg_toast" }
}
)";
};
