#include "qmlregistration.h"

#include <QtQml/qqml.h>

#include "base/breadcrumbnavhelper.h"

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
    // const char* uri = "Zandoril.PaintItem";
    // PaintItem, SKBase64Img, SKQRCodeImg, SKNetworkImg
    // SKImage, SKPhoto
    // SKDashLineView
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
