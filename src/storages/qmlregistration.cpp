#include "qmlregistration.h"

#include <QtQml/qqml.h>

#include "base/breadcrumbnavhelper.h"
#include "base/paintitem.h"
#include "base/skbase64img.h"
#include "base/skdashlineview.h"
#include "base/skimage.h"
#include "base/sknetworkimg.h"
#include "base/skphoto.h"
#include "base/skqrcodeimg.h"

namespace {

template <typename T>
void regType(const char* uri, const char* name)
{
    qmlRegisterType<T>(uri, 1, 0, name);
}

void registerMetaTypes()
{
    // Value types carried by queued signals, in the order the client has
    // always registered them. Each is added where its class lives.
}

void registerCoreTypes()
{
    const char* uri = "Zandoril.Core";
    // Common
    regType<BreadcrumbNavHelper>(uri, "BreadcrumbNavHelper");
    // Clipboard
    // NewTipsModel
}

void registerMediaTypes()
{
    // const char* uri = "Zandoril.Media";
    // ZrMediaPlayer, ZrMediaPlayList
}

void registerModelTypes()
{
    // const char* uri = "Zandoril.Model";
    // FileListModel
    // UploadFileModel, TSFinishFileModel, DownloadFileModel
    // MediaListModel, GroupListModel, ComposeListModel, AllListModel, PerfListModel,
    // LabelListModel, UsbListModel, SambaListModel, DocListModel, RecycleListModel,
    // SafeBoxListModel, SearchListModel
    // PreviewListModel
    // DiskListModel
    // TreeModel, TreeFatherModel
    // DeviceListModel, UdpDeviceListModel, UserModel, DeviceMangerModel, V2UserListModel,
    // HeadModel, UserGroupListModel, UserGroupDetailModel, DeviceUserListModel
    // ShareUserListModel, ShareAllUserFileModel, ShareUserDirModel, ShareUserFileModel,
    // ShareFileModel, ShareSearchFileModel
    // TSFailListModel, FileDownModel, SmartDownModel, SmartDownFinishModel
    // OutsideListModel
    // DiskModel, PubGroupModel, PubGroupUserModel, PubFileBaseModel, PubFileListModel
    // CopyFileModel
    // PubGroupDetialModel
    // CopyFailModel
    // ExtlinkListModel, ExtlinkFileListModel
    // MyExtlinkListModel
    // ZandorilExtlink
    // ZandorilTab
}

void registerPaintItemTypes()
{
    const char* uri = "Zandoril.PaintItem";
    regType<PaintItem>(uri, "PaintItem");
    regType<SKBase64Img>(uri, "SKBase64Img");
    regType<SKQRCodeImg>(uri, "SKQRCodeImg");
    regType<SKNetworkImg>(uri, "SKNetworkImg");
    regType<SKImage>(uri, "SKImage");
    regType<SKPhoto>(uri, "SKPhoto");
    regType<SKDashLineView>(uri, "SKDashLineView");
}

} // namespace

void registerZandorilQmlTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerMetaTypes();
    registerCoreTypes();
    registerMediaTypes();
    registerModelTypes();
    registerPaintItemTypes();
}
