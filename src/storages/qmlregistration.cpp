/*
 * Makes the program's own classes known to Qt under the names by which queued signals and QML look
 * them up. The work is split into five private steps, one for the value types and one for each QML
 * module, and the module steps go through regType() except for one singleton.
 * registerZandorilMetaTypes() runs the first step behind a once flag; registerZandorilQmlTypes()
 * calls it and then runs the four module steps behind a flag of its own. Both flags last as long
 * as the process, and nothing here undoes a registration. QML that imports these modules can load
 * only after the second function has run.
 */
#include "qmlregistration.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtQml/qqml.h>

#include <mutex>

#include "base/breadcrumbnavhelper.h"
#include "base/paintitem.h"
#include "base/skbase64img.h"
#include "base/skdashlineview.h"
#include "base/skimage.h"
#include "base/sknetworkimg.h"
#include "base/skphoto.h"
#include "base/skqrcodeimg.h"
#include "manager/networkshare.h"
#include "media/zrmediaplayer.h"
#include "media/zrmediaplaylist.h"
#include "models/copy/copyfailmodel.h"
#include "models/copy/copyfilemodel.h"
#include "models/extlink/extlinkfilelistmodel.h"
#include "models/extlink/extlinklistmodel.h"
#include "models/extlink/extlinks.h"
#include "models/extlink/myextlinklistmodel.h"
#include "models/file/alllistmodel.h"
#include "models/file/composelistmodel.h"
#include "models/file/doclistmodel.h"
#include "models/file/grouplistmodel.h"
#include "models/file/labellistmodel.h"
#include "models/file/medialistmodel.h"
#include "models/file/recyclelistmodel.h"
#include "models/file/perflistmodel.h"
#include "models/file/safeboxlistmodel.h"
#include "models/file/sambalistmodel.h"
#include "models/file/usblistmodel.h"
#include "models/file/searchlistmodel.h"
#include "models/file/disklistmodel.h"
#include "models/file/filelistmodel.h"
#include "models/file/newtipsmodel.h"
#include "models/file/outsidelistmodel.h"
#include "models/file/previewlistmodel.h"
#include "models/pubgroup/diskmodel.h"
#include "models/pubgroup/pubfilebasemodel.h"
#include "models/pubgroup/pubfilelistmodel.h"
#include "models/pubgroup/pubgroupdetialmodel.h"
#include "models/pubgroup/pubgroupmodel.h"
#include "models/pubgroup/pubgroupusermodel.h"
#include "models/share/sharealluserfilemodel.h"
#include "models/share/sharefilemodel.h"
#include "models/share/sharesearchfilemodel.h"
#include "models/share/shareuserdirmodel.h"
#include "models/share/shareuserfilemodel.h"
#include "models/share/shareuserlistmodel.h"
#include "models/smartdown/smartdownfinishmodel.h"
#include "models/smartdown/smartdownmodel.h"
#include "models/tree/treefathermodel.h"
#include "models/tree/treemodel.h"
#include "models/user/devicelistmodel.h"
#include "models/user/devicemangermodel.h"
#include "models/user/headmodel.h"
#include "models/user/udpdevicelistmodel.h"
#include "models/user/usermodel.h"
#include "models/user/v2userlistmodel.h"
#include "models/usergroup/deviceuserlistmodel.h"
#include "models/usergroup/usergroupdetailmodel.h"
#include "models/usergroup/usergrouplistmodel.h"
#include "models/transfer/downfileinfo.h"
#include "models/transfer/filedownmodel.h"
#include "models/transfer/finishfileinfo.h"
#include "models/transfer/uploadfileinfo.h"
#include "models/transfer/downloadfilemodel.h"
#include "models/transfer/tsfaillistmodel.h"
#include "models/transfer/tsfinishfilemodel.h"
#include "models/transfer/uploadfilemodel.h"
#include "protocols/addtosafetyboxresp.h"
#include "storages/thumb/thumbinfo.h"
#include "protocols/apibase.h"
#include "protocols/authcodetokenresp.h"
#include "protocols/btgettasklistresp.h"
#include "protocols/checksafetyboxpwdresp.h"
#include "protocols/checksafetyboxresp.h"
#include "protocols/copyfilefaillistsresp.h"
#include "protocols/copyfilelistsresp.h"
#include "protocols/copysambtodeviceresp.h"
#include "protocols/copytoperipheralresp.h"
#include "protocols/copytosambresp.h"
#include "protocols/copyusbtodeviceresp.h"
#include "protocols/createdirresp.h"
#include "protocols/createexternallinkresp.h"
#include "protocols/createlabelresp.h"
#include "protocols/createpubdirresp.h"
#include "protocols/createpubdirsresp.h"
#include "protocols/createpubgroupresp.h"
#include "protocols/deletedirorfileresp.h"
#include "protocols/deletelabelresp.h"
#include "protocols/delexternallinkresp.h"
#include "protocols/delrelatelabelresp.h"
#include "protocols/devicesharegetinforesp.h"
#include "protocols/devicesharegettokenresp.h"
#include "protocols/devicesharereportresp.h"
#include "protocols/deviceuserinfo.h"
#include "protocols/dirpathresp.h"
#include "protocols/diskinfo.h"
#include "protocols/disklistresp.h"
#include "protocols/filedirpathresp.h"
#include "protocols/findfilefortyperesp.h"
#include "protocols/findlabelfileresp.h"
#include "protocols/findlabelresp.h"
#include "protocols/findsharefileresp.h"
#include "protocols/getdocfortyperesp.h"
#include "protocols/getexterlinkreslistresp.h"
#include "protocols/getexternaldeviceresp.h"
#include "protocols/getexternalfileresp.h"
#include "protocols/getexternallinklistresp.h"
#include "protocols/getlabelfilelistresp.h"
#include "protocols/getlabellistresp.h"
#include "protocols/getlatestresp.h"
#include "protocols/getlinkdirpathresp.h"
#include "protocols/getmediafilegroupresp.h"
#include "protocols/getpubfilelistresp.h"
#include "protocols/getpubgroupdetailresp.h"
#include "protocols/getpubgrouplistresp.h"
#include "protocols/getpubgroupmemlistresp.h"
#include "protocols/getrecyclelistresp.h"
#include "protocols/getsafetyboxfiledirpathresp.h"
#include "protocols/getsafetyboxlistresp.h"
#include "protocols/getsamdisksresp.h"
#include "protocols/getsharefileresp.h"
#include "protocols/getshareuserandgrouplistresp.h"
#include "protocols/getshareuserlistresp.h"
#include "protocols/getuserinforesp.h"
#include "protocols/getusersharefileresp.h"
#include "protocols/getusersharefilesfordirresp.h"
#include "protocols/grouplistresp.h"
#include "protocols/modifydirresp.h"
#include "protocols/modifyfileresp.h"
#include "protocols/movedirorfileresp.h"
#include "protocols/moveinsafetyboxresp.h"
#include "protocols/myloveresp.h"
#include "protocols/outsidedirresp.h"
#include "protocols/recycleclearresp.h"
#include "protocols/recycledeletefileresp.h"
#include "protocols/recyclerestoreresp.h"
#include "protocols/relatelabelresp.h"
#include "protocols/removefromsafetyboxresp.h"
#include "protocols/sambadirpathresp.h"
#include "protocols/searchdirpathresp.h"
#include "protocols/setsafetyboxpwdresp.h"
#include "protocols/updatelabelresp.h"
#include "protocols/usbdeletefileresp.h"
#include "protocols/usergroupinfo.h"
#include "storages/zandoril.h"
#include "storages/zandorilextlink.h"
#include "storages/zandoriltab.h"
#include "types/deviceinfo.h"
#include "types/extlink.h"
#include "types/extlinkresouce.h"
#include "types/userinfo.h"
#include "types/zrfolderinfo.h"
#include "utils/clipboard.h"
#include "utils/common.h"
#include "utils/counttext.h"
#include "utils/desktopopener.h"
#include "utils/filechooser.h"
#include "utils/windowplacer.h"

namespace {

// Registers T as a type that QML can create, in the module uri. T has to be a complete QObject
// class with a default constructor; a forward declaration would not do. The name is not tied to T:
// a call that pairs a class with another class's name still compiles, and the mix-up shows only
// when QML uses it.
template <typename T>
void regType(const char* uri, const char* name)
{
    // The 1 and 0 are the major and minor version, so regType<PaintItem>("Zandoril.PaintItem",
    // "PaintItem") is found through "import Zandoril.PaintItem 1.0". Keeping them here gives the
    // classes of all four modules the same version; the CountText singleton passes its own pair,
    // which has to be kept in step by hand.
    qmlRegisterType<T>(uri, 1, 0, name);
}

// A queued signal copies its arguments into an event for the receiving thread, so Qt must be able
// to copy and destroy such a value knowing only its registered type. Each type listed therefore
// needs a public default constructor, copy constructor and destructor. A new value type gets its
// line here, with the string spelled as the signal declares the parameter. Call this through
// registerZandorilMetaTypes(), which keeps it to one run.
void registerMetaTypes()
{
    // Value types carried by queued signals, in the order the client has
    // always registered them. A later registration of a name changes nothing.
    qRegisterMetaType<ZR_HANDLE>("ZR_HANDLE");
    // Qt strips the needless space when it normalises the name, so this also serves a signature
    // written as QMap<int,qint64>. The map is a type of its own: that int and qint64 are known
    // does not make it known.
    qRegisterMetaType<QMap<int, qint64>>("QMap<int, qint64>");
    // qint64 is a typedef, and the string keeps the alias. A signal's signature holds its
    // parameter types as text, so a parameter spelled with the underlying integer type would go by
    // another name.
    qRegisterMetaType<QList<qint64>>("QList<qint64>");
    // The external-storage results name their path lists so.
    qRegisterMetaType<QList<QString>>("QList<QString>");
    // The scope belongs to the name. This line and the next three make "Common::FileType" and its
    // like known, not a bare "FileType", so signal parameters should be written with the Common::
    // in front.
    qRegisterMetaType<Common::FileType>("Common::FileType");
    qRegisterMetaType<Common::DocType>("Common::DocType");
    qRegisterMetaType<Common::ExternalType>("Common::ExternalType");
    qRegisterMetaType<Common::MediaType>("Common::MediaType");
    qRegisterMetaType<UserInfo>("UserInfo");
    qRegisterMetaType<AuthCodeTokenResp>("AuthCodeTokenResp");
    qRegisterMetaType<ThumbInfo>("ThumbInfo");
    qRegisterMetaType<DiskListResp>("DiskListResp");
    qRegisterMetaType<DirPathResp>("DirPathResp");
    qRegisterMetaType<GetMediaFileGroupResp>("GetMediaFileGroupResp");
    qRegisterMetaType<GetDocForTypeResp>("GetDocForTypeResp");
    qRegisterMetaType<GetLabelListResp>("GetLabelListResp");
    qRegisterMetaType<GetLabelFileListResp>("GetLabelFileListResp");
    qRegisterMetaType<CreateLabelResp>("CreateLabelResp");
    qRegisterMetaType<UpdateLabelResp>("UpdateLabelResp");
    qRegisterMetaType<DeleteLabelResp>("DeleteLabelResp");
    qRegisterMetaType<RelateLabelResp>("RelateLabelResp");
    qRegisterMetaType<DelRelateLabelResp>("DelRelateLabelResp");
    qRegisterMetaType<FindLabelResp>("FindLabelResp");
    qRegisterMetaType<FindLabelFileResp>("FindLabelFileResp");
    qRegisterMetaType<FindFileForTypeResp>("FindFileForTypeResp");
    qRegisterMetaType<GetRecycleListResp>("GetRecycleListResp");
    qRegisterMetaType<RecycleClearResp>("RecycleClearResp");
    qRegisterMetaType<RecycleRestoreResp>("RecycleRestoreResp");
    qRegisterMetaType<RecycleDeleteFileResp>("RecycleDeleteFileResp");
    qRegisterMetaType<CopySambToDeviceResp>("CopySambToDeviceResp");
    qRegisterMetaType<CopyToSambResp>("CopyToSambResp");
    qRegisterMetaType<CopyToPeripheralResp>("CopyToPeripheralResp");
    qRegisterMetaType<CopyUsbToDeviceResp>("CopyUsbToDeviceResp");
    qRegisterMetaType<UsbDeleteFileResp>("UsbDeleteFileResp");
    qRegisterMetaType<CopyFileFailListsResp>("CopyFileFailListsResp");
    qRegisterMetaType<GetSamDisksResp>("GetSamDisksResp");
    qRegisterMetaType<OutsidedirResp>("OutsidedirResp");
    qRegisterMetaType<GetExternalFileResp>("GetExternalFileResp");
    qRegisterMetaType<SambaDirPathResp>("SambaDirPathResp");
    qRegisterMetaType<FileDirPathResp>("FileDirPathResp");
    qRegisterMetaType<ThumbInfo>("ThumbInfo");
    qRegisterMetaType<ZrFolderInfo>("ZrFolderInfo");
    qRegisterMetaType<DiskInfo>("DiskInfo");
    qRegisterMetaType<CreateDirResp>("CreateDirResp");
    qRegisterMetaType<ModifyFileResp>("ModifyFileResp");
    qRegisterMetaType<ModifyDirResp>("ModifyDirResp");
    qRegisterMetaType<DeleteDirOrFileResp>("DeleteDirOrFileResp");
    qRegisterMetaType<MoveDirOrFileResp>("MoveDirOrFileResp");
    qRegisterMetaType<AddToSafetyBoxResp>("AddToSafetyBoxResp");
    qRegisterMetaType<GetSafetyBoxFileDirPathResp>("GetSafetyBoxFileDirPathResp");
    qRegisterMetaType<GetSafetyBoxListResp>("GetSafetyBoxListResp");
    qRegisterMetaType<CheckSafetyBoxResp>("CheckSafetyBoxResp");
    qRegisterMetaType<CheckSafetyBoxPwdResp>("CheckSafetyBoxPwdResp");
    qRegisterMetaType<MoveInSafetyBoxResp>("MoveInSafetyBoxResp");
    qRegisterMetaType<RemoveFromSafetyBoxResp>("RemoveFromSafetyBoxResp");
    qRegisterMetaType<SetSafetyBoxPwdResp>("SetSafetyBoxPwdResp");
    qRegisterMetaType<SearchDirPathResp>("SearchDirPathResp");
    qRegisterMetaType<MyLoveResp>("MyLoveResp");
    qRegisterMetaType<UploadFileInfo>("UploadFileInfo");
    // An item type and the list of it are two entries: the line above does not cover a signal that
    // carries the whole list. The same pairing follows for the five item types below, and a new
    // item type that also travels in lists needs both lines.
    qRegisterMetaType<QList<UploadFileInfo>>("QList<UploadFileInfo>");
    qRegisterMetaType<FinishFileInfo>("FinishFileInfo");
    qRegisterMetaType<QList<FinishFileInfo>>("QList<FinishFileInfo>");
    qRegisterMetaType<DownFileInfo>("DownFileInfo");
    qRegisterMetaType<QList<DownFileInfo>>("QList<DownFileInfo>");
    qRegisterMetaType<DeviceInfo>("DeviceInfo");
    qRegisterMetaType<QList<DeviceInfo>>("QList<DeviceInfo>");
    qRegisterMetaType<DeviceUserInfo>("DeviceUserInfo");
    qRegisterMetaType<QList<DeviceUserInfo>>("QList<DeviceUserInfo>");
    qRegisterMetaType<UserGroupInfo>("UserGroupInfo");
    qRegisterMetaType<QList<UserGroupInfo>>("QList<UserGroupInfo>");
    qRegisterMetaType<GroupListResp>("GroupListResp");
    qRegisterMetaType<GetShareUserListResp>("GetShareUserListResp");
    qRegisterMetaType<GetShareFileResp>("GetShareFileResp");
    qRegisterMetaType<GetUserShareFileResp>("GetUserShareFileResp");
    qRegisterMetaType<GetUserShareFilesForDirResp>("GetUserShareFilesForDirResp");
    qRegisterMetaType<GetShareUserAndGroupListResp>("GetShareUserAndGroupListResp");
    qRegisterMetaType<FindShareFileResp>("FindShareFileResp");
    qRegisterMetaType<CreatePubGroupResp>("CreatePubGroupResp");
    qRegisterMetaType<GetPubGroupListResp>("GetPubGroupListResp");
    qRegisterMetaType<GetPubGroupMemListResp>("GetPubGroupMemListResp");
    qRegisterMetaType<CreatePubDirsResp>("CreatePubDirsResp");
    qRegisterMetaType<CreatePubDirResp>("CreatePubDirResp");
    qRegisterMetaType<GetPubFileListResp>("GetPubFileListResp");
    qRegisterMetaType<CopyFileListsResp>("CopyFileListsResp");
    qRegisterMetaType<GetPubGroupDetailResp>("GetPubGroupDetailResp");
    qRegisterMetaType<GetPubGroupDetailResp>("GetPubGroupDetailResp");
    qRegisterMetaType<DeviceShareGetInfoResp>("DeviceShareGetInfoResp");
    qRegisterMetaType<DeviceShareGetTokenResp>("DeviceShareGetTokenResp");
    qRegisterMetaType<DeviceShareReportResp>("DeviceShareReportResp");
    qRegisterMetaType<APIBase>("APIBase");
    qRegisterMetaType<GetUserInfoResp>("GetUserInfoResp");
    qRegisterMetaType<BTGetTaskListResp>("BTGetTaskListResp");
    qRegisterMetaType<GetLatestResp>("GetLatestResp");
    qRegisterMetaType<NetworkShare>("NetworkShare");
    qRegisterMetaType<Extlink>("Extlink");
    qRegisterMetaType<Extlinks>("Extlinks");
    // The string repeats the C++ type name letter for letter. Spelled otherwise, it would still
    // compile but would no longer match signals declared with this type.
    qRegisterMetaType<ExtlinkResouces>("ExtlinkResouces");
    qRegisterMetaType<GetExterLinkResListResp>("GetExterLinkResListResp");
    qRegisterMetaType<GetLinkDirPathResp>("GetLinkDirPathResp");
    qRegisterMetaType<GetExternalDeviceResp>("GetExternalDeviceResp");
    qRegisterMetaType<CreateExternalLinkResp>("CreateExternalLinkResp");
    qRegisterMetaType<GetExternalLinkListResp>("GetExternalLinkListResp");
    qRegisterMetaType<DelExternalLinkResp>("DelExternalLinkResp");
}

// The classes passed to regType() are creatable: each use in QML builds an object of its own.
// CountText differs: the lambda runs when an engine first needs the singleton, and that engine
// then shares the one object and owns it, so the plain new needs no delete here. The lambda
// ignores both engine arguments and captures nothing.
void registerCoreTypes()
{
    // The module name is written once, so the calls below cannot end up in different modules. It
    // points to a string literal, which stays valid for the whole run.
    const char* uri = "Zandoril.Core";
    // This serves QML code that names Common. It does not replace the registration of
    // Common::FileType and the others as value types, which serves queued arguments; the two are
    // independent.
    regType<Common>(uri, "Common");
    regType<BreadcrumbNavHelper>(uri, "BreadcrumbNavHelper");
    regType<Clipboard>(uri, "Clipboard");
    regType<DesktopOpener>(uri, "DesktopOpener");
    regType<FileChooser>(uri, "FileChooser");
    regType<WindowPlacer>(uri, "WindowPlacer");
    // The header lies under models/, but QML finds the class in Zandoril.Core. Moving the line to
    // registerModelTypes() would break documents that import only Core for it.
    regType<NewTipsModel>(uri, "NewTipsModel");
    // Counts in words, grouped the way of the window's language.
    qmlRegisterSingletonType<CountText>(
        uri, 1, 0, "CountText", [](QQmlEngine*, QJSEngine*) -> QObject* { return new CountText; });
}

// Registration creates no player or playlist; an object comes into being only where QML declares
// one. The two names are visible only to documents that import Zandoril.Media.
void registerMediaTypes()
{
    const char* uri = "Zandoril.Media";
    regType<ZrMediaPlayer>(uri, "ZrMediaPlayer");
    regType<ZrMediaPlayList>(uri, "ZrMediaPlayList");
}

// QML builds a new object at each place that declares one of these types, so two views that each
// declare a FileListModel hold two separate objects. No name occurs twice in the list and no line
// relies on another, so a new model can be added at any point in it.
void registerModelTypes()
{
    const char* uri = "Zandoril.Model";
    regType<FileListModel>(uri, "FileListModel");
    regType<UploadFileModel>(uri, "UploadFileModel");
    regType<TSFinishFileModel>(uri, "TSFinishFileModel");
    regType<DownloadFileModel>(uri, "DownloadFileModel");
    regType<MediaListModel>(uri, "MediaListModel");
    regType<GroupListModel>(uri, "GroupListModel");
    regType<ComposeListModel>(uri, "ComposeListModel");
    regType<AllListModel>(uri, "AllListModel");
    regType<PerfListModel>(uri, "PerfListModel");
    regType<LabelListModel>(uri, "LabelListModel");
    regType<UsbListModel>(uri, "UsbListModel");
    regType<SambaListModel>(uri, "SambaListModel");
    regType<DocListModel>(uri, "DocListModel");
    regType<RecycleListModel>(uri, "RecycleListModel");
    regType<SafeBoxListModel>(uri, "SafeBoxListModel");
    regType<SearchListModel>(uri, "SearchListModel");
    regType<PreviewListModel>(uri, "PreviewListModel");
    regType<DiskListModel>(uri, "DiskListModel");
    regType<TreeModel>(uri, "TreeModel");
    regType<TreeFatherModel>(uri, "TreeFatherModel");
    regType<DeviceListModel>(uri, "DeviceListModel");
    regType<UdpDeviceListModel>(uri, "UdpDeviceListModel");
    regType<UserModel>(uri, "UserModel");
    regType<DeviceMangerModel>(uri, "DeviceMangerModel");
    regType<V2UserListModel>(uri, "V2UserListModel");
    regType<HeadModel>(uri, "HeadModel");
    regType<UserGroupListModel>(uri, "UserGroupListModel");
    regType<UserGroupDetailModel>(uri, "UserGroupDetailModel");
    regType<DeviceUserListModel>(uri, "DeviceUserListModel");
    regType<ShareUserListModel>(uri, "ShareUserListModel");
    regType<ShareAllUserFileModel>(uri, "ShareAllUserFileModel");
    regType<ShareUserDirModel>(uri, "ShareUserDirModel");
    regType<ShareUserFileModel>(uri, "ShareUserFileModel");
    regType<ShareFileModel>(uri, "ShareFileModel");
    regType<ShareSearchFileModel>(uri, "ShareSearchFileModel");
    regType<TSFailListModel>(uri, "TSFailListModel");
    // Not to be confused with DownloadFileModel further up: these are two classes with a header
    // each. Swapping the two strings would compile and hand QML the wrong model.
    regType<FileDownModel>(uri, "FileDownModel");
    regType<SmartDownModel>(uri, "SmartDownModel");
    regType<SmartDownFinishModel>(uri, "SmartDownFinishModel");
    regType<OutsideListModel>(uri, "OutsideListModel");
    regType<DiskModel>(uri, "DiskModel");
    regType<PubGroupModel>(uri, "PubGroupModel");
    regType<PubGroupUserModel>(uri, "PubGroupUserModel");
    // Despite the "Base" in its name this class is creatable from QML like the rest, so it must
    // stay concrete: a pure virtual method added to it would stop this line from compiling.
    regType<PubFileBaseModel>(uri, "PubFileBaseModel");
    regType<PubFileListModel>(uri, "PubFileListModel");
    regType<CopyFileModel>(uri, "CopyFileModel");
    // The string is what QML has to write, in exactly this spelling. Renaming the class leaves QML
    // working as long as the string stays; changing the string means changing each QML document
    // that uses it.
    regType<PubGroupDetialModel>(uri, "PubGroupDetialModel");
    regType<CopyFailModel>(uri, "CopyFailModel");
    regType<ExtlinkListModel>(uri, "ExtlinkListModel");
    regType<ExtlinkFileListModel>(uri, "ExtlinkFileListModel");
    regType<MyExtlinkListModel>(uri, "MyExtlinkListModel");
    // This class and the next come from storages/, not models/, yet QML reaches them through the
    // same Zandoril.Model import.
    regType<ZandorilExtlink>(uri, "ZandorilExtlink");
    regType<ZandorilTab>(uri, "ZandorilTab");
}

// The seven classes here all have their headers in base/, but the folder does not decide the
// module: BreadcrumbNavHelper lies there too and belongs to Zandoril.Core.
void registerPaintItemTypes()
{
    const char* uri = "Zandoril.PaintItem";
    // "PaintItem" is both the last part of the module name and a type inside the module. The
    // import names the first, an object declaration the second, so they do not clash.
    regType<PaintItem>(uri, "PaintItem");
    regType<SKBase64Img>(uri, "SKBase64Img");
    regType<SKQRCodeImg>(uri, "SKQRCodeImg");
    regType<SKNetworkImg>(uri, "SKNetworkImg");
    regType<SKImage>(uri, "SKImage");
    regType<SKPhoto>(uri, "SKPhoto");
    regType<SKDashLineView>(uri, "SKDashLineView");
}

} // namespace

// Callers that arrive while another thread is registering wait for it to finish, so on return the
// types of registerMetaTypes() are in place whichever thread did the work. Should that run end in
// an exception, the flag stays unset and the next call starts over.
void registerZandorilMetaTypes()
{
    // The flag has to be static: an ordinary local would be new on each call, and the whole list
    // would be registered every time.
    static std::once_flag once;
    std::call_once(once, registerMetaTypes);
}

// Unlike the function above, this one is guarded by a plain bool without a lock, so calls must not
// overlap between threads. It has to return before an engine loads QML that imports one of the
// modules. A new module needs its own step and a call at the end of this function.
void registerZandorilQmlTypes()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a call made from within one of the steps below would return
    // at once instead of registering the modules again.
    done = true;
    // The value types come first, so they are known before QML can create objects whose signals
    // carry them. If a service has already registered them, this returns at once and the modules
    // still follow, because the two guards are separate.
    registerZandorilMetaTypes();
    registerCoreTypes();
    registerMediaTypes();
    registerModelTypes();
    registerPaintItemTypes();
}
