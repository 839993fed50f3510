// Readers of the sign-in, device, group, version, disk, folder and file operation
// records.
#include "readerregistry.h"

#include "protocols/authcodetokenresp.h"
#include "protocols/binddevicelgoinreq.h"
#include "protocols/createdirreq.h"
#include "protocols/createdirresp.h"
#include "protocols/createdirsreq.h"
#include "protocols/createdirsresp.h"
#include "protocols/createexternaldirsreq.h"
#include "protocols/createexternaldirsresp.h"
#include "protocols/createpubdirresp.h"
#include "protocols/createpubdirsresp.h"
#include "protocols/deletedirorfilereq.h"
#include "protocols/deviceinfo2resp.h"
#include "protocols/dirpathresp.h"
#include "protocols/disklistresp.h"
#include "protocols/filedirpathresp.h"
#include "protocols/getapplybindlistresp.h"
#include "protocols/getapploginurlresp.h"
#include "protocols/getauthcodetokenreq.h"
#include "protocols/getdevicelistresp.h"
#include "protocols/getdeviceqrcoderesp.h"
#include "protocols/getdirpathreq.h"
#include "protocols/getdisklistreq.h"
#include "protocols/getfiledirpathreq.h"
#include "protocols/getlatestresp.h"
#include "protocols/getmediafilegroupreq.h"
#include "protocols/getmediafilegroupresp.h"
#include "protocols/getoutsidedirreq.h"
#include "protocols/getsamdisksresp.h"
#include "protocols/getuserinforesp.h"
#include "protocols/getv2userlistresp.h"
#include "protocols/grouplistresp.h"
#include "protocols/logininforeq.h"
#include "protocols/logininforesp.h"
#include "protocols/modifydirreq.h"
#include "protocols/modifydirresp.h"
#include "protocols/modifyfileresp.h"
#include "protocols/movedirorfilereq.h"
#include "protocols/outsidedirresp.h"
#include "protocols/sambadirpathresp.h"
#include "protocols/searchdirpathreq.h"
#include "protocols/searchdirpathresp.h"
#include "protocols/sendbinddevicecodereq.h"

// The constructor of this static object runs before main and appends every row to
// ReaderRegistry::all(), so defining it is all the registration needed. Each row instantiates
// fuzzRead for its type, which default-constructs the record, calls from_json and then to_json; a
// type that lacks one of these does not compile here. The name is a plain string that nothing
// checks against the type, so keep the two in step by hand. A new record needs its include and one
// row, and a row listed twice is run twice on each input. Nothing refers to records1 by name, so
// its object file must be linked in directly.
static ReaderRegistry::Add records1 {
    { "LoginInfoResp", &fuzzRead<LoginInfoResp> },
    { "AuthCodeTokenResp", &fuzzRead<AuthCodeTokenResp> },
    { "GetAppLoginUrlResp", &fuzzRead<GetAppLoginUrlResp> },
    { "GetUserInfoResp", &fuzzRead<GetUserInfoResp> },
    { "GetDeviceListResp", &fuzzRead<GetDeviceListResp> },
    { "GetDeviceQrcodeResp", &fuzzRead<GetDeviceQrcodeResp> },
    { "GetV2UserListResp", &fuzzRead<GetV2UserListResp> },
    { "GetApplyBindListResp", &fuzzRead<GetApplyBindListResp> },
    { "GroupListResp", &fuzzRead<GroupListResp> },
    { "GetLatestResp", &fuzzRead<GetLatestResp> },
    { "DeviceInfo2Resp", &fuzzRead<DeviceInfo2Resp> },
    { "DiskListResp", &fuzzRead<DiskListResp> },
    { "OutsidedirResp", &fuzzRead<OutsidedirResp> },
    { "GetSamDisksResp", &fuzzRead<GetSamDisksResp> },
    { "SambaDirPathResp", &fuzzRead<SambaDirPathResp> },
    { "FileDirPathResp", &fuzzRead<FileDirPathResp> },
    { "DirPathResp", &fuzzRead<DirPathResp> },
    { "SearchDirPathResp", &fuzzRead<SearchDirPathResp> },
    { "GetMediaFileGroupResp", &fuzzRead<GetMediaFileGroupResp> },
    { "ModifyFileResp", &fuzzRead<ModifyFileResp> },
    { "ModifyDirResp", &fuzzRead<ModifyDirResp> },
    { "CreateDirResp", &fuzzRead<CreateDirResp> },
    { "CreatePubDirResp", &fuzzRead<CreatePubDirResp> },
    { "CreateDirsResp", &fuzzRead<CreateDirsResp> },
    { "CreateExternalDirsResp", &fuzzRead<CreateExternalDirsResp> },
    { "CreatePubDirsResp", &fuzzRead<CreatePubDirsResp> },
    // Requests that also read their keys back.
    { "LoginInfoReq", &fuzzRead<LoginInfoReq> },
    { "GetAuthCodeTokenReq", &fuzzRead<GetAuthCodeTokenReq> },
    { "SendBindDeviceCodeReq", &fuzzRead<SendBindDeviceCodeReq> },
    { "BindDeviceLgoinReq", &fuzzRead<BindDeviceLgoinReq> },
    { "GetDiskListReq", &fuzzRead<GetDiskListReq> },
    { "GetOutsideDirReq", &fuzzRead<GetOutsideDirReq> },
    { "GetFileDirPathReq", &fuzzRead<GetFileDirPathReq> },
    { "GetDirPathReq", &fuzzRead<GetDirPathReq> },
    { "SearchDirPathReq", &fuzzRead<SearchDirPathReq> },
    { "GetMediaFileGroupReq", &fuzzRead<GetMediaFileGroupReq> },
    { "ModifyDirReq", &fuzzRead<ModifyDirReq> },
    { "CreateDirReq", &fuzzRead<CreateDirReq> },
    { "DeleteDirOrFileReq", &fuzzRead<DeleteDirOrFileReq> },
    { "MoveDirOrFileReq", &fuzzRead<MoveDirOrFileReq> },
    { "CreateDirsReq", &fuzzRead<CreateDirsReq> },
    { "CreateExternalDirsReq", &fuzzRead<CreateExternalDirsReq> },
};
