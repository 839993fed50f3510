/*
 * Adds further command constants to the same namespace, so callers use both lists alike. An
 * identifier may stand in only one of the two headers, because this one includes the other and a
 * second definition stops the build. Most entries take DevicePath from there and follow any change
 * of it. The deviceShare cloud calls, the create, update and delete commands of labels, MyLove2
 * and ShareFileToUsers spell out their own paths and do not.
 */
#pragma once

#include "zrcommands.h"

// Command names and endpoint paths of the share-link, label, document, recycle-bin,
// favourite, safe-box, user-share, device-download, public-group, copy-task and
// external-storage operations.
namespace ZrCommands {

// Share links: the cloud calls of a received link, then the device commands.
constexpr ZrCommand DeviceShareGetInfo { "deviceShareGetInfo", "/api/v2/tomcat/Drevanto/deviceShare/getInfo" };
// Name and last path segment differ: deviceShareGetToken is called at deviceShare/getToken, so
// neither string can be built from the other.
constexpr ZrCommand DeviceShareGetToken { "deviceShareGetToken", "/api/v2/tomcat/Drevanto/deviceShare/getToken" };
constexpr ZrCommand DeviceShareReport { "deviceShareReport", "/api/v2/tomcat/Drevanto/deviceShare/report" };
// From here on the link commands go to the device; the path is what shows the change from the
// cloud calls above.
constexpr ZrCommand GetExterLinkResList { "getExterLinkResList", DevicePath };
constexpr ZrCommand GetLinkDirPath { "getLinkDirPath", DevicePath };
constexpr ZrCommand CreateExternalLink { "createExternalLink", DevicePath };
// Close in spelling to getExterLinkResList above, but a separate command.
constexpr ZrCommand GetExternalLinkList { "getExternalLinkList", DevicePath };
constexpr ZrCommand DelExternalLink { "delExternalLink", DevicePath };

// Labels; three of them have paths of their own.
constexpr ZrCommand GetLabelList2 { "getLabelList2", DevicePath };
constexpr ZrCommand FindLabel { "findLabel", DevicePath };
constexpr ZrCommand GetFilePathForLabel2 { "getFilePathForLabel2", DevicePath };
constexpr ZrCommand FindLabelFile { "findLabelFile", DevicePath };
// The path repeats the command name, as in the two entries below, so a rename has to touch both
// strings.
constexpr ZrCommand CreateLabel { "createLabel", "/device/createLabel.json" };
// UpdateLabelReq gives the body: labelId, newName and photoId.
constexpr ZrCommand UpdateLabel { "updateLabel", "/device/updateLabel.json" };
constexpr ZrCommand DeleteLabel { "deleteLabel", "/device/deleteLabel.json" };
constexpr ZrCommand RelateLabel3 { "relateLabel3", DevicePath };
// Ends in 2 while relateLabel3 ends in 3: the digits belong to each name and do not run in step.
constexpr ZrCommand DelRelateLabel2 { "delRelateLabel2", DevicePath };

// Documents, recycle bin and favourites.
constexpr ZrCommand GetDocForType { "getDocForType", DevicePath };
constexpr ZrCommand GetRecycleList { "getRecycleList", DevicePath };
constexpr ZrCommand OneKeyDelete { "oneKeyDelete", DevicePath };
constexpr ZrCommand RecoveryFiles { "recoveryFiles", DevicePath };
constexpr ZrCommand DeleteRecycleFile { "deleteRecycleFile", DevicePath };
// The path has neither the "/device" part nor the 2 of the name, and the name starts with a
// capital, unlike the others.
constexpr ZrCommand MyLove2 { "MyLove2", "/MyLove.json" };

// Safe box (its search is FindFile2).
constexpr ZrCommand CheckSafetyBox { "checkSafetyBox", DevicePath };
constexpr ZrCommand SetSafetyBoxPwd { "setSafetyBoxPwd", DevicePath };
// Contains the whole of checkSafetyBox, so a comparison by prefix would mix the two up.
constexpr ZrCommand CheckSafetyBoxPwd { "checkSafetyBoxPwd", DevicePath };
constexpr ZrCommand AddToSafetyBox { "addToSafetyBox", DevicePath };
constexpr ZrCommand RemoveFromSafetyBox { "removeFromSafetyBox", DevicePath };
constexpr ZrCommand MoveInSafetyBox { "moveInSafetyBox", DevicePath };
constexpr ZrCommand GetSafetyBoxList { "getSafetyBoxList", DevicePath };
constexpr ZrCommand GetSafetyBoxFileDirPath { "getSafetyBoxFileDirPath", DevicePath };

// Files shared between the device's users, and the search by media type.
constexpr ZrCommand GetShareFile { "getShareFile", DevicePath };
constexpr ZrCommand GetUserShareFile { "getUserShareFile", DevicePath };
constexpr ZrCommand GetShareUserList { "getShareUserList", DevicePath };
constexpr ZrCommand GetUserShareFilesForDir { "getUserShareFilesForDir", DevicePath };
constexpr ZrCommand GetShareUserAndGroupList { "getShareUserAndGroupList", DevicePath };
constexpr ZrCommand ShareFileToAll { "shareFileToAll", DevicePath };
// The only path that begins with "/user". ShareFileToUsersReq gives the body: fileIds, accessIds
// and fileType.
constexpr ZrCommand ShareFileToUsers { "shareFileToUsers", "/user/shareFileToUsers.json" };
// ShareFileToCancelReq builds the same body as ShareFileToAllReq, a list of fileIds, so the
// command alone decides between sharing and cancelling.
constexpr ZrCommand ShareFileToCancel { "shareFileToCancel", DevicePath };
constexpr ZrCommand FindShareFile { "findShareFile", DevicePath };
constexpr ZrCommand FindFileForType { "findFileForType", DevicePath };

// Downloads that the device runs itself.
constexpr ZrCommand BtAddTask { "bt_AddTask", DevicePath };
// The "bt_" prefix and the capital after it are part of the name; only the C++ identifier drops
// the underscore.
constexpr ZrCommand BtOperateTask { "bt_OperateTask", DevicePath };
constexpr ZrCommand BtGetTaskList { "bt_GetTaskList", DevicePath };
constexpr ZrCommand BtGetTaskOrderInfo { "bt_GetTaskOrderInfo", DevicePath };
constexpr ZrCommand BtDeleteTask { "bt_DeleteTask", DevicePath };
constexpr ZrCommand BtGetTorrentDetails { "bt_GetTorrentDetails", DevicePath };

// Public groups and their members.
constexpr ZrCommand CreatePubGroup { "createPubGroup", DevicePath };
// Public groups have their own set of commands: updateGroupName in the first header is for user
// groups.
constexpr ZrCommand ModifyPubGroupName { "modifyPubGroupName", DevicePath };
constexpr ZrCommand DelPubGroup { "delPubGroup", DevicePath };
constexpr ZrCommand EditPubGroupMember { "editPubGroupMember", DevicePath };
constexpr ZrCommand DelPubGroupMember { "delPubGroupMember", DevicePath };
constexpr ZrCommand ExitPubGroup { "exitPubGroup", DevicePath };
constexpr ZrCommand ChangePubGroupOwner { "changePubGroupOwner", DevicePath };
constexpr ZrCommand GetPubGroupList { "getPubGroupList", DevicePath };
constexpr ZrCommand GetPubGroupMemList { "getPubGroupMemList", DevicePath };
constexpr ZrCommand GetPubGroupDetail { "getPubGroupDetail", DevicePath };

// Folders and files of public groups.
constexpr ZrCommand GetPubFileList { "getPubFileList", DevicePath };
// One command covers folders and files here, where the first header has modifyDir and modifyFile2
// apart.
constexpr ZrCommand ModifyPubDirOrFile { "modifyPubDirOrFile", DevicePath };
constexpr ZrCommand DeletePubDirOrFile { "deletePubDirOrFile", DevicePath };
constexpr ZrCommand MoviePubDirOrFile { "moviePubDirOrFile", DevicePath };
constexpr ZrCommand MovieFileToPub { "movieFileToPub", DevicePath };
constexpr ZrCommand CopyPeripheralToPub { "copyPeripheralToPub", DevicePath };
constexpr ZrCommand MovieFileToPerson { "movieFileToPerson", DevicePath };
constexpr ZrCommand PubCopyFileToPub { "pubCopyFileToPub", DevicePath };
// The source stands before "To" and the target after it: this copies from a group to external
// storage, copyPeripheralToPub the other way. Swapping the two constants compiles and reverses the
// copy.
constexpr ZrCommand CopyPubToPeripheral { "copyPubToPeripheral", DevicePath };

// Copy tasks that the device runs.
constexpr ZrCommand CopyFileLists { "copyFileLists", DevicePath };
constexpr ZrCommand CleanCopyFileLists { "cleanCopyFileLists", DevicePath };
constexpr ZrCommand CopyFileFailLists { "copyFileFailLists", DevicePath };
constexpr ZrCommand RetryCopyTask { "retryCopyTask", DevicePath };
// Concerns the failed entries, which copyFileFailLists lists; cleanCopyFileLists belongs to
// copyFileLists.
constexpr ZrCommand DeleteCopyFailLists { "deleteCopyFailLists", DevicePath };
constexpr ZrCommand CopyFilesUserToUser { "copyFilesUserToUser", DevicePath };

// External storage. The listing command goes by kind (GetExternalFileReq::getExternalFileCmd);
// its Samba form shares GetSambPath with the Samba folder listing.
constexpr ZrCommand GetExternalDevice2 { "getExternalDevice2", DevicePath };
constexpr ZrCommand GetUDiskPath { "getUDiskPath", DevicePath };
constexpr ZrCommand GetSDPath { "getSDPath", DevicePath };
constexpr ZrCommand CopyPeripheralToDevice { "copyPeripheralToDevice", DevicePath };
constexpr ZrCommand CopyFromSamb { "copyFromSamb", DevicePath };
// Belongs to external storage in spite of its plain name; the device's own entries have
// deleteDirOrFile in the first header.
constexpr ZrCommand DeleteFile { "deleteFile", DevicePath };
constexpr ZrCommand CopyToSamb { "copyToSamb", DevicePath };
// The way back from copyPeripheralToDevice; for Samba the pair is copyFromSamb and copyToSamb.
constexpr ZrCommand CopyDeviceToPeripheral { "copyDeviceToPeripheral", DevicePath };

} // namespace ZrCommands
