/*
 * Pairs each command name with the path it is called under, as compile-time constants that need no
 * setup and own no memory. Device commands here share one path, so the name is what tells them
 * apart; cloud calls have a path each. Code picks a constant and uses both of its strings
 * together.
 */
#pragma once

// Command names and endpoint paths of the cloud calls and device commands. The
// cloud paths are joined to the service address of the selected service set.
struct ZrCommand {
    // For commands that share a path, this is the only field that differs.
    const char* name;
    // Starts with a slash and holds no host.
    const char* path;
};

namespace ZrCommands {

// Nearly every device command goes through this path.
constexpr const char* DevicePath = "/device/directTransfer.json";

// Account and login (cloud).
constexpr ZrCommand Login { "login", "/api/v2/oauth/v2.5/web/login" };
// Sits under oauth/common, while the other account calls are under oauth/v2.5.
constexpr ZrCommand GetAuthCodeToken { "getAuthCodeToken", "/api/v2/oauth/common/getAuthCodeToken" };
constexpr ZrCommand SendBindDeviceCode { "sendBindDeviceCode", "/api/v2/oauth/v2.5/sendBindDeviceCode" };
constexpr ZrCommand BindDeviceLogin { "bindDeviceLogin", "/api/v2/oauth/v2.5/web/bindDeviceLogin" };
// The one account path that ends in .json; the suffix belongs to the path.
constexpr ZrCommand GetCode { "getCode", "/api/v2/oauth/v2.5/web/getCode.json" };
constexpr ZrCommand GetUserInfo { "getUserInfo", "/api/v2/oauth/v2.5/getUserInfo" };

// Device list and device management (cloud).
constexpr ZrCommand GetDeviceList { "getDeviceList", "/api/v2/tomcat/Drevanto/device/getDeviceList.json" };
constexpr ZrCommand GetDeviceQrcode { "getDeviceQrcode", "/api/v2/tomcat/Drevanto/device/getDeviceQrcode.json" };
constexpr ZrCommand GetApplyBindList { "getApplyBindList", "/api/v2/tomcat/Drevanto/device/getApplyBindList.json" };
constexpr ZrCommand ConfirmBind { "confirmBind", "/api/v2/tomcat/Drevanto/device/confirmBind.json" };
constexpr ZrCommand SetDeviceName { "setDeviceName", "/api/v2/tomcat/Drevanto/device/setDeviceName.json" };

// Device users (device).
constexpr ZrCommand GetV2UserList { "getV2UserList", DevicePath };
// SetUserAliasReq gives the body: alias and accessId.
constexpr ZrCommand SetUserAlias { "setUserAlias", DevicePath };
constexpr ZrCommand CreateOperateCode { "createOperateCode", DevicePath };
constexpr ZrCommand ChangeOperateCode { "changeOperateCode", DevicePath };
constexpr ZrCommand ClearDeviceData { "clearDeviceData", DevicePath };
constexpr ZrCommand UnBind { "unBind", DevicePath };
constexpr ZrCommand ChangeDeviceOwner { "changeDeviceOwner", DevicePath };
constexpr ZrCommand DelInvalidUserRecord { "delInvalidUserRecord", DevicePath };
constexpr ZrCommand UserActiviExit { "userActiviExit", DevicePath };
// The text counts as spelled: changing the spelling here alone would ask for a different command.
constexpr ZrCommand AuthorExteral { "authorExteral", DevicePath };
constexpr ZrCommand UserSetUploadPermission { "userSetUploadPermission", DevicePath };

// User groups (device) and the client version (cloud).
constexpr ZrCommand CreateGroup { "createGroup", DevicePath };
constexpr ZrCommand GetGroupList { "getGroupList", DevicePath };
constexpr ZrCommand DelGroup { "delGroup", DevicePath };
constexpr ZrCommand UpdateGroupName { "updateGroupName", DevicePath };
constexpr ZrCommand GetGroupMembers { "getGroupMembers", DevicePath };
constexpr ZrCommand AddGroupMember { "addGroupMember", DevicePath };
// Begins with the whole of delGroup yet is another command, so names have to be compared in full,
// not by prefix.
constexpr ZrCommand DelGroupMember { "delGroupMember", DevicePath };
// The path already carries a query, so a further parameter would have to follow an "&", not a "?".
// The platform is fixed to mac and 64 bits.
constexpr ZrCommand Latest { "latest", "/api/v2/tomcat/system/versions/latest/new?version_type=mac&bit=64" };
constexpr ZrCommand SetVersion { "setVersion", "/api/v2/tomcat/Drevanto/user/setVersion.json" };

// Device detail and disks (device).
constexpr ZrCommand GetDeviceInfo2 { "getDeviceInfo2", DevicePath };
constexpr ZrCommand GetDiskListInfo { "getDiskListInfo", DevicePath };
constexpr ZrCommand GetOutsideDir { "getOutsideDir", DevicePath };
constexpr ZrCommand GetSambDisks { "getSambDisks", DevicePath };
constexpr ZrCommand GetSambPath { "getSambPath", DevicePath };
constexpr ZrCommand GetFileDirPath { "getFileDirPath", DevicePath };

// Folder listing, search and media groups (device).
constexpr ZrCommand GetDirPath { "getDirPath", DevicePath };
// Serves more than the folder search: the safe box has no search command of its own, so a change
// here reaches it too.
constexpr ZrCommand FindFile2 { "findFile2", DevicePath };
constexpr ZrCommand FindCollectFile { "findCollectFile", DevicePath };
constexpr ZrCommand FindDocFile { "findDocFile", DevicePath };
// The final digit is part of the name, as in findFile2 and modifyFile2.
constexpr ZrCommand GetFileFromClassForDate3 { "getFileFromClassForDate3", DevicePath };

// File operations and folder creation (device).
constexpr ZrCommand ModifyFile2 { "modifyFile2", DevicePath };
constexpr ZrCommand ModifyDir { "modifyDir", DevicePath };
constexpr ZrCommand CreateDir { "createDir", DevicePath };
constexpr ZrCommand CreatePubDir { "createPubDir", DevicePath };
constexpr ZrCommand DeleteDirOrFile { "deleteDirOrFile", DevicePath };
// The same spelling returns in the public-group commands, such as movieFileToPub.
constexpr ZrCommand MovieFiles { "movieFiles", DevicePath };
// Only the final "s" parts this from createDir; dropping it still gives a valid command, so the
// mistake would not show at compile time.
constexpr ZrCommand CreateDirs { "createDirs", DevicePath };
constexpr ZrCommand CreatePubDirs { "createPubDirs", DevicePath };
constexpr ZrCommand CreateExternalDirs { "createExternalDirs", DevicePath };

} // namespace ZrCommands
