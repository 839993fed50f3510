// Readers of the share-link, label, document, recycle-bin, favourite, safe-box,
// user-share, device-download, public-group, copy-task and external-storage records.
#include "readerregistry.h"

#include "protocols/addtosafetyboxreq.h"
#include "protocols/addtosafetyboxresp.h"
#include "protocols/btgettasklistresp.h"
#include "protocols/btgettaskorderinforesp.h"
#include "protocols/btgettorrentdetailsresp.h"
#include "protocols/checksafetyboxpwdresp.h"
#include "protocols/checksafetyboxresp.h"
#include "protocols/copyfilefaillistsresp.h"
#include "protocols/copyfilelistsresp.h"
#include "protocols/copysambtodevicereq.h"
#include "protocols/copysambtodeviceresp.h"
#include "protocols/copytoperipheralresp.h"
#include "protocols/copytosambresp.h"
#include "protocols/copyusbtodevicereq.h"
#include "protocols/copyusbtodeviceresp.h"
#include "protocols/createexternallinkresp.h"
#include "protocols/createlabelreq.h"
#include "protocols/createlabelresp.h"
#include "protocols/createpubgroupresp.h"
#include "protocols/deletelabelreq.h"
#include "protocols/deletelabelresp.h"
#include "protocols/delexternallinkresp.h"
#include "protocols/delrelatelabelresp.h"
#include "protocols/devicesharegetinforesp.h"
#include "protocols/devicesharegettokenresp.h"
#include "protocols/devicesharereportresp.h"
#include "protocols/findfilefortyperesp.h"
#include "protocols/findlabelfileresp.h"
#include "protocols/findlabelresp.h"
#include "protocols/findsharefileresp.h"
#include "protocols/getdocfortypereq.h"
#include "protocols/getdocfortyperesp.h"
#include "protocols/getexterlinkreslistresp.h"
#include "protocols/getexternaldeviceresp.h"
#include "protocols/getexternalfilereq.h"
#include "protocols/getexternalfileresp.h"
#include "protocols/getexternallinklistresp.h"
#include "protocols/getlabelfilelistreq.h"
#include "protocols/getlabelfilelistresp.h"
#include "protocols/getlabellistreq.h"
#include "protocols/getlabellistresp.h"
#include "protocols/getlinkdirpathresp.h"
#include "protocols/getpubfilelistresp.h"
#include "protocols/getpubgroupdetailresp.h"
#include "protocols/getpubgrouplistresp.h"
#include "protocols/getpubgroupmemlistresp.h"
#include "protocols/getrecyclelistreq.h"
#include "protocols/getrecyclelistresp.h"
#include "protocols/getsafetyboxfiledirpathresp.h"
#include "protocols/getsafetyboxlistresp.h"
#include "protocols/getsharefileresp.h"
#include "protocols/getshareuserandgrouplistresp.h"
#include "protocols/getshareuserlistresp.h"
#include "protocols/getusersharefileresp.h"
#include "protocols/getusersharefilesfordirresp.h"
#include "protocols/moveinsafetyboxresp.h"
#include "protocols/mylovereq.h"
#include "protocols/myloveresp.h"
#include "protocols/recycleclearresp.h"
#include "protocols/recycledeletefilereq.h"
#include "protocols/recycledeletefileresp.h"
#include "protocols/recyclerestorereq.h"
#include "protocols/recyclerestoreresp.h"
#include "protocols/relatelabelresp.h"
#include "protocols/removefromsafetyboxresp.h"
#include "protocols/setsafetyboxpwdresp.h"
#include "protocols/updatelabelreq.h"
#include "protocols/updatelabelresp.h"
#include "protocols/usbdeletefilereq.h"
#include "protocols/usbdeletefileresp.h"

namespace {

// Registers this group in the same way as the other readers_*.cpp file, from a constructor that
// runs before main. Which of the two files registers first is not fixed, and it does not matter,
// because all() builds its vector on first use and the fuzzer runs every row anyway. A row stores
// only pointers, to a string literal and to a function, and both last as long as the program. Each
// reader gets the whole input, each of its members and each member's "data", so it meets the
// shapes of all the other records too and must cope with missing keys and wrong types.
const ReaderRegistry::Add group {
    { "AddToSafetyBoxReq", &fuzzRead<AddToSafetyBoxReq> },
    { "AddToSafetyBoxResp", &fuzzRead<AddToSafetyBoxResp> },
    { "BTGetTaskListResp", &fuzzRead<BTGetTaskListResp> },
    { "BTGetTaskOrderInfoResp", &fuzzRead<BTGetTaskOrderInfoResp> },
    { "BTGetTorrentDetailsResp", &fuzzRead<BTGetTorrentDetailsResp> },
    { "CheckSafetyBoxPwdResp", &fuzzRead<CheckSafetyBoxPwdResp> },
    { "CheckSafetyBoxResp", &fuzzRead<CheckSafetyBoxResp> },
    { "CopyFileFailListsResp", &fuzzRead<CopyFileFailListsResp> },
    { "CopyFileListsResp", &fuzzRead<CopyFileListsResp> },
    { "CopySambToDeviceReq", &fuzzRead<CopySambToDeviceReq> },
    { "CopySambToDeviceResp", &fuzzRead<CopySambToDeviceResp> },
    { "CopyToPeripheralResp", &fuzzRead<CopyToPeripheralResp> },
    { "CopyToSambResp", &fuzzRead<CopyToSambResp> },
    { "CopyUsbToDeviceReq", &fuzzRead<CopyUsbToDeviceReq> },
    { "CopyUsbToDeviceResp", &fuzzRead<CopyUsbToDeviceResp> },
    { "CreateExternalLinkResp", &fuzzRead<CreateExternalLinkResp> },
    { "CreateLabelReq", &fuzzRead<CreateLabelReq> },
    { "CreateLabelResp", &fuzzRead<CreateLabelResp> },
    { "CreatePubGroupResp", &fuzzRead<CreatePubGroupResp> },
    { "DeleteLabelReq", &fuzzRead<DeleteLabelReq> },
    { "DeleteLabelResp", &fuzzRead<DeleteLabelResp> },
    { "DelExternalLinkResp", &fuzzRead<DelExternalLinkResp> },
    { "DelRelateLabelResp", &fuzzRead<DelRelateLabelResp> },
    { "DeviceShareGetInfoResp", &fuzzRead<DeviceShareGetInfoResp> },
    { "DeviceShareGetTokenResp", &fuzzRead<DeviceShareGetTokenResp> },
    { "DeviceShareReportResp", &fuzzRead<DeviceShareReportResp> },
    { "FindFileForTypeResp", &fuzzRead<FindFileForTypeResp> },
    { "FindLabelFileResp", &fuzzRead<FindLabelFileResp> },
    { "FindLabelResp", &fuzzRead<FindLabelResp> },
    { "FindShareFileResp", &fuzzRead<FindShareFileResp> },
    { "GetDocForTypeReq", &fuzzRead<GetDocForTypeReq> },
    { "GetDocForTypeResp", &fuzzRead<GetDocForTypeResp> },
    { "GetExterLinkResListResp", &fuzzRead<GetExterLinkResListResp> },
    { "GetExternalDeviceResp", &fuzzRead<GetExternalDeviceResp> },
    { "GetExternalFileReq", &fuzzRead<GetExternalFileReq> },
    { "GetExternalFileResp", &fuzzRead<GetExternalFileResp> },
    { "GetExternalLinkListResp", &fuzzRead<GetExternalLinkListResp> },
    { "GetLabelFileListReq", &fuzzRead<GetLabelFileListReq> },
    { "GetLabelFileListResp", &fuzzRead<GetLabelFileListResp> },
    { "GetLabelListReq", &fuzzRead<GetLabelListReq> },
    { "GetLabelListResp", &fuzzRead<GetLabelListResp> },
    { "GetLinkDirPathResp", &fuzzRead<GetLinkDirPathResp> },
    { "GetPubFileListResp", &fuzzRead<GetPubFileListResp> },
    { "GetPubGroupDetailResp", &fuzzRead<GetPubGroupDetailResp> },
    { "GetPubGroupListResp", &fuzzRead<GetPubGroupListResp> },
    { "GetPubGroupMemListResp", &fuzzRead<GetPubGroupMemListResp> },
    { "GetRecycleListReq", &fuzzRead<GetRecycleListReq> },
    { "GetRecycleListResp", &fuzzRead<GetRecycleListResp> },
    { "GetSafetyBoxFileDirPathResp", &fuzzRead<GetSafetyBoxFileDirPathResp> },
    { "GetSafetyBoxListResp", &fuzzRead<GetSafetyBoxListResp> },
    { "GetShareFileResp", &fuzzRead<GetShareFileResp> },
    { "GetShareUserAndGroupListResp", &fuzzRead<GetShareUserAndGroupListResp> },
    { "GetShareUserListResp", &fuzzRead<GetShareUserListResp> },
    { "GetUserShareFileResp", &fuzzRead<GetUserShareFileResp> },
    { "GetUserShareFilesForDirResp", &fuzzRead<GetUserShareFilesForDirResp> },
    { "MoveInSafetyBoxResp", &fuzzRead<MoveInSafetyBoxResp> },
    { "MyLoveReq", &fuzzRead<MyLoveReq> },
    { "MyLoveResp", &fuzzRead<MyLoveResp> },
    { "RecycleClearResp", &fuzzRead<RecycleClearResp> },
    { "RecycleDeleteFileReq", &fuzzRead<RecycleDeleteFileReq> },
    { "RecycleDeleteFileResp", &fuzzRead<RecycleDeleteFileResp> },
    { "RecycleRestoreReq", &fuzzRead<RecycleRestoreReq> },
    { "RecycleRestoreResp", &fuzzRead<RecycleRestoreResp> },
    { "RelateLabelResp", &fuzzRead<RelateLabelResp> },
    { "RemoveFromSafetyBoxResp", &fuzzRead<RemoveFromSafetyBoxResp> },
    { "SetSafetyBoxPwdResp", &fuzzRead<SetSafetyBoxPwdResp> },
    { "UpdateLabelReq", &fuzzRead<UpdateLabelReq> },
    { "UpdateLabelResp", &fuzzRead<UpdateLabelResp> },
    { "UsbDeleteFileReq", &fuzzRead<UsbDeleteFileReq> },
    { "UsbDeleteFileResp", &fuzzRead<UsbDeleteFileResp> },
};

} // namespace
