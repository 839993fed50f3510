// The meta-object interface QML and the services rely on: every signal, slot
// and invokable the client's classes are known to offer exists on the class
// (or a base), with its argument types, and a signal is a signal. "s:" marks a
// signal, "m:" a slot or an invokable.
//
// Kept where the interface says otherwise, each for its reason:
// - toast levels and empty states reach QML as int (sg_notifyStatus,
//   sg_DefaultStateChange, notifyStatus of the lists): QML compares numbers, and
//   a plain C++ enum would reach it as an opaque value;
// - 64-bit ids and sizes stay 64-bit (group ids, quotas, folder ids of the tree
//   picker as a QVariantList of exact numbers);
// - answers that carry the request they belong to (the head-image fetcher's
//   errors, the failed-file and finished-transfer pages) carry that request;
// - the connection slots of the device list take the isTry flag the account
//   service sends;
// - the discovery's socket and timer slots live on its worker, on the worker's
//   thread, not on the object the account service holds.

#include "base/breadcrumbnavhelper.h"
#include "base/cursorposprovider.h"
#include "base/paintitem.h"
#include "base/skdashlineview.h"
#include "base/skimage.h"
#include "base/skimagereader.h"
#include "base/sknetworkimg.h"
#include "base/skphoto.h"
#include "base/skqrcodeimg.h"
#include "manager/normalfiledownmanager.h"
#include "manager/qvdownloadmanager.h"
#include "manager/qvdowntask.h"
#include "manager/qvfinishmanager.h"
#include "manager/qvuploadmanager.h"
#include "manager/qvuploadtask.h"
#include "manager/singlefiledownmanager.h"
#include "media/zrmediaplayer.h"
#include "media/zrmediaplaylist.h"
#include "models/copy/copyfailmodel.h"
#include "models/copy/copyfilemodel.h"
#include "models/extlink/extlinkfilebasemodel.h"
#include "models/extlink/extlinkfilelistmodel.h"
#include "models/extlink/extlinklistmodel.h"
#include "models/file/alllistmodel.h"
#include "models/file/baselistmodel.h"
#include "models/file/basemodel.h"
#include "models/file/composelistmodel.h"
#include "models/file/disklistmodel.h"
#include "models/file/doclistmodel.h"
#include "models/file/filelistmodel.h"
#include "models/file/grouplistmodel.h"
#include "models/file/labellistmodel.h"
#include "models/file/medialistmodel.h"
#include "models/file/outsidelistmodel.h"
#include "models/file/perflistmodel.h"
#include "models/file/previewlistmodel.h"
#include "models/file/recyclelistmodel.h"
#include "models/file/safeboxlistmodel.h"
#include "models/file/sambalistmodel.h"
#include "models/file/searchlistmodel.h"
#include "models/file/usblistmodel.h"
#include "models/pubgroup/diskmodel.h"
#include "models/pubgroup/pubfilebasemodel.h"
#include "models/pubgroup/pubfilelistmodel.h"
#include "models/pubgroup/pubgroupdetialmodel.h"
#include "models/pubgroup/pubgroupmodel.h"
#include "models/pubgroup/pubgroupusermodel.h"
#include "models/share/sharealluserfilemodel.h"
#include "models/share/sharebasemodel.h"
#include "models/share/sharefilemodel.h"
#include "models/share/sharesearchfilemodel.h"
#include "models/share/shareuserdirmodel.h"
#include "models/share/shareuserfilemodel.h"
#include "models/share/shareuserlistmodel.h"
#include "models/smartdown/smartdownfinishmodel.h"
#include "models/smartdown/smartdownmodel.h"
#include "models/transfer/downloadfilemodel.h"
#include "models/transfer/filedownmodel.h"
#include "models/transfer/tsfaillistmodel.h"
#include "models/transfer/tsfinishfilemodel.h"
#include "models/transfer/uploadfilemodel.h"
#include "models/tree/treefathermodel.h"
#include "models/tree/treemodel.h"
#include "models/user/devicelistmodel.h"
#include "models/user/devicemangermodel.h"
#include "models/user/headmodel.h"
#include "models/user/qrcodestatemodel.h"
#include "models/user/udpdevicelistmodel.h"
#include "models/user/usermodel.h"
#include "models/user/v2userlistmodel.h"
#include "models/usergroup/deviceuserlistmodel.h"
#include "models/usergroup/usergroupdetailmodel.h"
#include "models/usergroup/usergrouplistmodel.h"
#include "storages/singleapp/singleapplication.h"
#include "storages/thumb/thumbdownloadtask.h"
#include "storages/thumb/zandorilthumb.h"
#include "storages/zandorildevice.h"
#include "storages/zandorildownload.h"
#include "storages/zandorilextlink.h"
#include "storages/zandorilnet.h"
#include "storages/zandorilsdk.h"
#include "storages/zandoriltab.h"
#include "storages/zandoriludp.h"
#include "storages/zandorilupgrade.h"
#include "storages/zandorilupload.h"
#include "storages/zandoriluser.h"
#include "utils/clipboard.h"
#include "utils/filemd5asyn.h"

#include <QtCore/QMetaMethod>
#include <QtTest/QtTest>

namespace {

// The expected interface of one class: where to look and what has to be found there. kNamed holds
// the entries, methodsExist_data() makes a test row from each, and methodsExist() checks one entry
// per row.
struct Named {
    // Points at the class's static meta-object, which lives as long as the program. It is not
    // owned here, and no instance of the class is needed to use it.
    const QMetaObject* meta;
    // Two characters of tag, then the signature without return type or parameter names. Overloads
    // are separate strings: fileMove(QVariantMap) and fileMove(qint64,QString) are both listed for
    // BaseListModel, and finding one says nothing about the other.
    QStringList methods;
};

// The table is a lower limit, not a full listing: a method that a class offers but that is not
// named here goes unreported. Types are written as the class declares them, because they are
// compared as text, so an alias such as ZR_HANDLE must appear under that name. For a parameter
// with a default value moc also records the shorter signature, so both forms may be listed.
// Entries stand in ASCII order of class name, which the test does not depend on. A new entry also
// needs its header included above.
const QList<Named> kNamed{
    {&AllListModel::staticMetaObject,
     {"m:rExternalPath(ZR_HANDLE,Common::ExternalType,QString,GetExternalFileResp)",
      "m:rGetDisk(ZR_HANDLE,int,bool)",
      "m:rSambCopyToDisk(ZR_HANDLE,qint64,QString,QList<QString>,CopySambToDeviceResp)",
      "m:rUsbDelteFile(ZR_HANDLE,QList<QString>,UsbDeleteFileResp)"}},
    {&BaseListModel::staticMetaObject,
     {"m:allSelect()", "m:back()", "m:deleteLabel()", "m:deviceMode()", "m:fileAddToLabel(QList<int>)",
      "m:fileCancelCollect()", "m:fileCancelShare()", "m:fileClearUp()", "m:fileCollect()",
      "m:fileCopyTo(QVariantMap)", "m:fileCopyTo2(qint64,QString)", "m:fileCreateExtlink(QString,QString)",
      "m:fileDelete()", "m:fileDeletePermanently()", "m:fileDownload(QString)", "m:fileMove(QVariantMap)",
      "m:fileMove(qint64,QString)", "m:fileMoveToSafeBox()", "m:fileOpen()", "m:fileRename(QString)",
      "m:fileRename(int,QString)", "m:fileRestore()", "m:fileSharing(QJSValue)", "m:get(int)",
      "m:getSelectFolderIds()", "m:modeExtlink()", "m:multiSelect(int)", "m:newFolder(QString)",
      "m:newLabel(QString)", "m:refreshData()", "m:renameLabel(QString)", "m:resetData()", "m:search(QString)",
      "m:selectedChanged(int)", "m:singleSelect(int,bool)", "m:sortRow()", "m:switchDisk()", "m:switchView()"}},
    {&BaseModel::staticMetaObject,
     {"s:sg_DefaultStateChange(int,QString)", "s:sg_cancelLading()", "s:sg_notifyStatus(int,QString,int)",
      "s:sg_showLoading()"}},
    {&BreadcrumbNavHelper::staticMetaObject,
     {"s:countChanged()", "s:isSearchChanged()", "s:pushIndex(int)", "s:searchData(QString,bool)",
      "m:append(QString,bool)", "m:pop()", "m:popIndex(int)", "m:search(QString)"}},
    {&Clipboard::staticMetaObject,
     {"m:setText(QString)"}},
    {&ComposeListModel::staticMetaObject,
     {"s:isSortChanged()", "m:rMediaFilelist(ZR_HANDLE,GetMediaFileGroupResp)"}},
    {&CopyFailModel::staticMetaObject,
     {"m:allSelect()", "m:batchDel()", "m:batchTry()", "m:clearSelect()", "m:count()", "m:multiSelect(int)",
      "m:onCopyFileFailLists(ZR_HANDLE,CopyFileFailListsResp)",
      "m:onRetryCopyTask(ZR_HANDLE,APIBase,QMap<int,qint64>)", "m:resetData()", "m:singleDel(int)",
      "m:singleTry(int)"}},
    {&CopyFileModel::staticMetaObject,
     {"m:loadData()", "m:onCleanCopyFileLists(ZR_HANDLE,APIBase)",
      "m:onCopyFileLists(ZR_HANDLE,CopyFileListsResp)", "m:onFileCopy(ZR_HANDLE,APIBase)",
      "m:onRetryCopyTask(ZR_HANDLE,APIBase,QMap<int,qint64>)", "m:stopAllCopyFile()"}},
    {&CursorPosProvider::staticMetaObject,
     {"m:cursorPos()"}},
    {&DeviceListModel::staticMetaObject,
     {"s:rConnectState(int,QString)", "s:rLoginLocalAccount(QVariantMap)", "s:rNoDevice()", "m:connectDevice(int)",
      "m:count()", "m:loadData()", "m:loginLocalAccount()", "m:onBroadcastFinsh(ZR_HANDLE)",
      "m:onConnectState(ZR_HANDLE,DeviceInfo,int,QString,bool)",
      "m:onDeviceList(ZR_HANDLE,int,QString,QList<DeviceInfo>)",
      "m:onDeviceisOnline(ZR_HANDLE,int,QString,QString)", "m:refreshData()"}},
    {&DeviceMangerModel::staticMetaObject,
     {"s:deviceInfoChanged()", "s:isJXPChanged()", "s:rDeviceInfo2(int,QString)", "s:rDeviceQrcode(QString)",
      "s:rIsOnline(int,QString)", "s:rReboot()", "s:rSetSafeCode(int)", "s:rUnBindDevice()", "s:sg_cancelLading()",
      "s:sg_notifyStatus(int,QString,int)", "s:sg_showLoading()", "s:zrChanged()", "m:checkIsOnline()",
      "m:getDeviceDtail()", "m:getShareQrCode()", "m:modifySafeCode(QString,QString)",
      "m:onChangeOperateCode(ZR_HANDLE,int,QString)", "m:onClearDeviceData(ZR_HANDLE,int,QString)",
      "m:onCreateOperateCode(ZR_HANDLE,int,QString)", "m:onDeviceInfo2(ZR_HANDLE,int,QString)",
      "m:onDeviceQrcode(ZR_HANDLE,QString)", "m:onDeviceReboot(ZR_HANDLE,int,QString)",
      "m:onDeviceisOnline(ZR_HANDLE,int,QString,QString)", "m:onSetDeviceName(ZR_HANDLE,int,QString)",
      "m:onUserActiviExit(ZR_HANDLE,int,QString)", "m:reboot()", "m:setDeviceName(QString)",
      "m:setSafeCode(QString)", "m:unBindDevice(QString)", "m:unBindUserDevice(bool)"}},
    {&DeviceUserListModel::staticMetaObject,
     {"s:isAllChanged()", "s:isCheckChanged()", "s:selectNumChanged()", "m:allSelect()", "m:getSelectData()",
      "m:loadData()", "m:loadData(QJSValue)", "m:multiSelect(int)",
      "m:onV2UserList(ZR_HANDLE,int,QString,QList<DeviceUserInfo>)"}},
    {&DiskListModel::staticMetaObject,
     {"s:rGetDisk(ZR_HANDLE,int,bool)", "m:get()", "m:rDiskList(ZR_HANDLE,DiskListResp)",
      "m:rOutsideDir(ZR_HANDLE,OutsidedirResp)", "m:rSambDisks(ZR_HANDLE,GetSamDisksResp)", "m:refresh()"}},
    {&DiskModel::staticMetaObject,
     {"m:get()", "m:onDisklist(ZR_HANDLE,DiskListResp)", "m:resetData()", "m:singleSelect(int)"}},
    {&DocListModel::staticMetaObject,
     {"s:isSortChanged()", "m:rDocFilelist(ZR_HANDLE,Common::DocType,GetDocForTypeResp)",
      "m:rSearchDocFilelist(ZR_HANDLE,QString,SearchDirPathResp)"}},
    {&DownloadFileModel::staticMetaObject,
     {"m:allSelect()", "m:deleteAll()", "m:deleteFile(int)", "m:deleteSelect()", "m:getFileData(int)",
      "m:multiSelect(int)", "m:pauseAll()", "m:pauseFile(int)", "m:pauseSelect()",
      "m:rDownFileList(int,QList<DownFileInfo>)", "m:rDownloadError(DownFileInfo)",
      "m:rDownloadFinish(DownFileInfo)", "m:rDownloadPause(DownFileInfo)", "m:rDownloadProgress(DownFileInfo)",
      "m:rDownloadStart(DownFileInfo)", "m:rGetDownFileState(int)", "m:rGetTotalNum(bool,int)", "m:rStart()",
      "m:rStop()", "m:refershData()", "m:singleSelect(int)", "m:startAll()", "m:startFile(int)", "m:startSelect()"}},
    {&ExtlinkFileBaseModel::staticMetaObject,
     {"s:openFolder(QVariantMap)", "m:onAddDownFiles(ZR_HANDLE,bool)", "m:onThumbFinished(ThumbInfo,int,QString)",
      "m:openFileItem(int)"}},
    {&ExtlinkFileListModel::staticMetaObject,
     {"m:rDeviceShareReport(ZR_HANDLE,DeviceShareReportResp)",
      "m:rGetExterLinkResList(ZR_HANDLE,GetExterLinkResListResp)", "m:reportExtlink(QString,int,QString)"}},
    {&ExtlinkListModel::staticMetaObject,
     {"s:extractedCodeExtlink(QVariantMap)", "s:showShareAlert(QVariantMap,QImage)", "m:addExtlink(QString)",
      "m:checkExtlink(QString,QString)", "m:get()", "m:operateCopy(int)", "m:operateRemove(int)",
      "m:operateShare(int)", "m:rDelExternalLink(ZR_HANDLE,DelExternalLinkResp)",
      "m:rDeviceShareGetInfo(ZR_HANDLE,DeviceShareGetInfoResp,QString)",
      "m:rDeviceShareGetToken(ZR_HANDLE,DeviceShareGetTokenResp,QString)", "m:rGetExtlinkList(ZR_HANDLE,Extlinks)",
      "m:rGetExtlinkList2(ZR_HANDLE,GetExternalLinkListResp)", "m:resetData()", "m:shareExtlink(QString)",
      "m:singleSelect(int)", "m:singleSelect(int,bool)"}},
    {&FileDownModel::staticMetaObject,
     {"s:sDownFail(QString)", "s:sDownFinish()", "s:sDownPause()", "s:sDownProgress(float)", "m:pause()",
      "m:start(QVariantMap)"}},
    {&FileListModel::staticMetaObject,
     {"m:addEditorData()", "m:canFetchMore(QModelIndex)", "m:fetchMore(QModelIndex)", "m:fileDelFromLabel(qint64)",
      "m:onFileCopy(ZR_HANDLE,APIBase)", "m:onShareFileToAll(ZR_HANDLE,int,QString)",
      "m:onShareFileToUsers(ZR_HANDLE,int,QString)", "m:rAddDownFiles(ZR_HANDLE,bool)",
      "m:rDelLabelRelate(ZR_HANDLE,QMap<int,qint64>,qint64,DelRelateLabelResp)",
      "m:rDirRename(ZR_HANDLE,qint64,QString,bool,ModifyDirResp)",
      "m:rDiskCopyToSamb(ZR_HANDLE,QString,QString,QMap<int,qint64>,CopyToSambResp)",
      "m:rDiskCopyToUsb(ZR_HANDLE,QString,QMap<int,qint64>,CopyToPeripheralResp)",
      "m:rFileCollect(ZR_HANDLE,QMap<int,qint64>,bool,MyLoveResp)",
      "m:rFileCreateExtlink(ZR_HANDLE,CreateExternalLinkResp)",
      "m:rFileDelete(ZR_HANDLE,QMap<int,qint64>,DeleteDirOrFileResp)",
      "m:rFileMove(ZR_HANDLE,APIBase,QMap<int,qint64>)",
      "m:rFileMoveToSafeBox(ZR_HANDLE,QMap<int,qint64>,AddToSafetyBoxResp)",
      "m:rFileRename(ZR_HANDLE,qint64,QString,bool,ModifyFileResp)", "m:rFilelist(ZR_HANDLE,DirPathResp)",
      "m:rLabelRelate(ZR_HANDLE,QMap<int,qint64>,QList<int>,RelateLabelResp)",
      "m:rNewFolder(ZR_HANDLE,qint64,QString,bool,CreateDirResp)",
      "m:rSearchFilelist(ZR_HANDLE,QString,bool,DirPathResp)", "m:rThumbFinished(ThumbInfo,int,QString)",
      "m:setDataEditor(int)"}},
    {&FileMd5Asyn::staticMetaObject,
     {"s:resultFileMd5(QString)"}},
    {&GroupListModel::staticMetaObject,
     {"m:fetchGroup()", "m:getItem(int)", "m:rMediaFilelist(ZR_HANDLE,GetMediaFileGroupResp)"}},
    {&HeadModel::staticMetaObject,
     {"s:userInfoChanged()", "m:getUserInfo()", "m:onConnectState(ZR_HANDLE,DeviceInfo,int,QString,bool)",
      "m:onDeviceInfoChange()", "m:onGetUserInfo(ZR_HANDLE,GetUserInfoResp)", "m:onResetViewData()"}},
    {&LabelListModel::staticMetaObject,
     {"m:getSelectIds()", "m:rFileMoveToSafeBox2(ZR_HANDLE,QString,QMap<int,qint64>,qint64,AddToSafetyBoxResp)",
      "m:rLabelCreate(ZR_HANDLE,QString,CreateLabelResp)",
      "m:rLabelDelete(ZR_HANDLE,QMap<int,qint64>,DeleteLabelResp)",
      "m:rLabelFilelist(ZR_HANDLE,qint64,GetLabelFileListResp)",
      "m:rLabelFilelist2(ZR_HANDLE,qint64,qint64,qint64,qint64,GetLabelFileListResp)",
      "m:rLabelList(ZR_HANDLE,GetLabelListResp)", "m:rLabelRename(ZR_HANDLE,qint64,QString,UpdateLabelResp)",
      "m:rSearchLabelFilelist(ZR_HANDLE,qint64,QString,FindLabelFileResp)",
      "m:rSearchLabellist(ZR_HANDLE,QString,FindLabelResp)"}},
    {&MediaListModel::staticMetaObject,
     {"m:canFetchMore(QModelIndex)", "m:fetchMore(QModelIndex)",
      "m:rDirRename(ZR_HANDLE,qint64,QString,bool,ModifyDirResp)",
      "m:rFileCollect(ZR_HANDLE,QMap<int,qint64>,bool)", "m:rFileDelete(ZR_HANDLE,QMap<int,qint64>)",
      "m:rFileMoveToSafeBox(ZR_HANDLE,QMap<int,qint64>)",
      "m:rFileRename(ZR_HANDLE,qint64,QString,bool,ModifyFileResp)",
      "m:rMediaFilelist(ZR_HANDLE,QList<ZrFileInfo>)", "m:rShareFileToAll(ZR_HANDLE,QMap<int,qint64>)",
      "m:rShareFileToUsers(ZR_HANDLE,QMap<int,qint64>)", "m:rThumbFinished(ThumbInfo,int,QString)"}},
    {&NormalFileDownManager::staticMetaObject,
     {"s:rDownError(QString,int,QString)", "s:rDownFinish(QString,QString,QImage)",
      "s:sDownError(quint64,int,QString)", "s:sDownFinish(quint64)", "s:sStart()", "s:sStop()",
      "m:addDwonFile(QString)", "m:onDownError(quint64,int,QString)", "m:onDownFinish(quint64)", "m:onStart()",
      "m:onStop()"}},
    {&OutsideListModel::staticMetaObject,
     {"m:get()", "m:onOutsideDir(ZR_HANDLE,OutsidedirResp)", "m:onSambDisks(ZR_HANDLE,GetSamDisksResp)",
      "m:resetData()", "m:singleSelect(int)"}},
    {&PaintItem::staticMetaObject,
     {"s:isInitChange()"}},
    {&PerfListModel::staticMetaObject,
     {"m:perf(QVariant)", "m:perfNext()",
      "m:rExternalPath(ZR_HANDLE,Common::ExternalType,QString,GetExternalFileResp)",
      "m:rGetDisk(ZR_HANDLE,int,bool)",
      "m:rSambCopyToDisk(ZR_HANDLE,qint64,QString,QList<QString>,CopySambToDeviceResp)",
      "m:rUsbDelteFile(ZR_HANDLE,QList<QString>,UsbDeleteFileResp)"}},
    {&PreviewListModel::staticMetaObject,
     {"s:cancelLading()", "s:mediumChanged(QVariant)", "s:notifyStatus(int,QString)",
      "s:notifyStatus(int,QString,int)", "s:restDefultImg()", "s:showLoading()", "m:download(QString)",
      "m:quickOriginal()", "m:rAddDownFiles(ZR_HANDLE,bool)", "m:rThumbFinished(ThumbInfo,int,QString)",
      "m:reset()"}},
    {&PubFileBaseModel::staticMetaObject,
     {"s:openFolder(QVariantMap)", "m:onAddDownFiles(ZR_HANDLE,bool)",
      "m:onCreatePubDir(ZR_HANDLE,CreatePubDirResp)", "m:onDeletePubDirOrFile(ZR_HANDLE,APIBase)",
      "m:onFileCopy(ZR_HANDLE,APIBase)", "m:onModifyPubDirOrFile(ZR_HANDLE,APIBase,QString)",
      "m:onMoviePubDirOrFile(ZR_HANDLE,APIBase,QList<qint64>)", "m:onThumbFinished(ThumbInfo,int,QString)",
      "m:openFileItem(int)"}},
    {&PubFileListModel::staticMetaObject,
     {"m:onGetPubFileList(ZR_HANDLE,GetPubFileListResp)"}},
    {&PubGroupDetialModel::staticMetaObject,
     {"s:willLoadData()", "m:editPubGroupMember(int,int,QStringList)", "m:loadData()",
      "m:onDelPubGroupMember(ZR_HANDLE,APIBase)", "m:onEditPubGroupMember(ZR_HANDLE,APIBase,int)",
      "m:onGetPubGroupDetail(ZR_HANDLE,GetPubGroupDetailResp)",
      "m:onGetPubGroupMemList(ZR_HANDLE,GetPubGroupMemListResp)"}},
    {&PubGroupModel::staticMetaObject,
     {"s:rCreatePubGroup(int,QString,int)", "s:rEditPubGroupMember(int,QString)",
      "m:createPubGroup(QString,QString)", "m:delPubGroup()", "m:editPubGroupMember(int,int,QStringList)",
      "m:editPubGroupName(QString)", "m:exitPubGroup()", "m:get()", "m:onChangePubGroupOwner(ZR_HANDLE,APIBase)",
      "m:onCreatePubGroup(ZR_HANDLE,CreatePubGroupResp)", "m:onDelPubGroup(ZR_HANDLE,APIBase)",
      "m:onEditPubGroupMember(ZR_HANDLE,APIBase,int)", "m:onExitPubGroup(ZR_HANDLE,APIBase)",
      "m:onGetPubGroupList(ZR_HANDLE,GetPubGroupListResp)", "m:onModifyPubGroupName(ZR_HANDLE,APIBase,QString)",
      "m:refershData()", "m:resetData()", "m:singleSelect(int,bool)"}},
    {&PubGroupUserModel::staticMetaObject,
     {"s:rChangePubGroupOwner()", "m:allSelect()", "m:changePubGroupOwner()", "m:delPubGroupMember()",
      "m:editPubGroupMember(int)", "m:get()", "m:getSelectData()", "m:loadData()", "m:multiSelect(int)",
      "m:onChangePubGroupOwner(ZR_HANDLE,APIBase)", "m:onDelPubGroupMember(ZR_HANDLE,APIBase)",
      "m:onEditPubGroupMember(ZR_HANDLE,APIBase,int)", "m:onGetPubGroupMemList(ZR_HANDLE,GetPubGroupMemListResp)",
      "m:singleSelect(int,bool)"}},
    {&QRCodeStateModel::staticMetaObject,
     {"s:rGetAppLoginState(int,QString,UserInfo)", "s:sGetAppLoginState(QString)", "m:onGetAppLoginState(QString)"}},
    {&QVDownTask::staticMetaObject,
     {"s:rDownError(DownFileInfo)", "s:rDownFinish(DownFileInfo)", "s:rDownPause(DownFileInfo)",
      "s:rDownProgress(DownFileInfo)", "s:sStartTask(DownFileInfo)", "s:sStartTry()", "s:sStopTask(bool)",
      "m:onDownloadError(int,QString)", "m:onDownloadFinish()", "m:onDownloadPause()",
      "m:onDownloadProgress(qint64,qint64)", "m:onDownloadTaskCreate(bool,QString)", "m:onStartTask(DownFileInfo)",
      "m:onStartTry()", "m:onStopTask(bool)", "m:tryUploadData()"}},
    {&QVDownloadManager::staticMetaObject,
     {"s:rAddDownFiles(ZR_HANDLE,bool)", "s:rAddDownUsbFiles(ZR_HANDLE,bool)",
      "s:rDownFileList(int,QList<DownFileInfo>)", "s:rDownloadError(DownFileInfo)",
      "s:rDownloadFinish(DownFileInfo)", "s:rDownloadPause(DownFileInfo)", "s:rDownloadProgress(DownFileInfo)",
      "s:rDownloadStart(DownFileInfo)", "s:rGetTotalNum(bool,int)", "s:rStart()", "s:rStop()",
      "s:sAddDownFiles(ZR_HANDLE,QString,QList<DownFileInfo>,int)", "s:sAllDelete()", "s:sAllPause()",
      "s:sAllStart()", "s:sDeleteFile(DownFileInfo)", "s:sDeleteFiles(QList<DownFileInfo>)",
      "s:sDownFileList(int,int)", "s:sGetTotalNum()", "s:sNextFile()", "s:sPauseFile(DownFileInfo)",
      "s:sPauseFiles(QList<DownFileInfo>)", "s:sStart()", "s:sStartFile(DownFileInfo)",
      "s:sStartFiles(QList<DownFileInfo>)", "s:sStop(bool)", "m:allDelete()", "m:allPause()", "m:allStart()",
      "m:getDownFileList(int,int)", "m:getTotalNum()",
      "m:oAddDownFiles(ZR_HANDLE,QString,QList<DownFileInfo>,int)", "m:oAllDelete()", "m:oAllPause()",
      "m:oAllStart()", "m:oDeleteFile(DownFileInfo)", "m:oDeleteFiles(QList<DownFileInfo>)",
      "m:oDownFileList(int,int)", "m:oGetTotalNum()", "m:oNextFile()", "m:oPauseFile(DownFileInfo)",
      "m:oPauseFiles(QList<DownFileInfo>)", "m:oStart()", "m:oStartFile(DownFileInfo)",
      "m:oStartFiles(QList<DownFileInfo>)", "m:oStop(bool)", "m:onDownError(DownFileInfo)",
      "m:onDownFinish(DownFileInfo)", "m:onDownPause(DownFileInfo)", "m:onDownProgress(DownFileInfo)",
      "m:onRemoveTask(int)", "m:start()", "m:stop()"}},
    {&QVFinishManager::staticMetaObject,
     {"s:rDeleteAll(bool)", "s:rDownFileList(int,QList<DownFileInfo>)", "s:rGetDownFileState(int)",
      "s:rGetDownloadFailFiles(bool,QList<DownFileInfo>,int,int)",
      "s:rGetFinishFileList(bool,QList<FinishFileInfo>)", "s:rGetTotalNum(bool,int)", "s:rGetUpFileState(int)",
      "s:rGetUploadFailFiles(bool,QList<UploadFileInfo>,int,int)", "s:rUpFileList(int,QList<UploadFileInfo>)",
      "s:sDeleteAll()", "s:sDeleteFinishFiles(QList<FinishFileInfo>)", "s:sDownFileList(int,int)",
      "s:sGetDownFileState()", "s:sGetDownloadFailFiles(int,int,DownFileInfo)", "s:sGetFinishFileList(int,int)",
      "s:sGetTotalNum()", "s:sGetUpFileState()", "s:sGetUploadFailFiles(int,int,UploadFileInfo)",
      "s:sUpFileList(int,int)", "m:oDownFileList(int,int)", "m:oUpFileList(int,int)"}},
    {&QVUploadManager::staticMetaObject,
     {"s:rAddUpFiles(bool)", "s:rAddUpFiles2(ZrFolderInfo,QList<QUrl>,bool)", "s:rGetTotalNum(bool,int)",
      "s:rStart()", "s:rStop()", "s:rUpFileList(int,QList<UploadFileInfo>)", "s:rUploadError(UploadFileInfo)",
      "s:rUploadFinish(UploadFileInfo)", "s:rUploadPause(UploadFileInfo)", "s:rUploadProgress(UploadFileInfo)",
      "s:rUploadStart(UploadFileInfo)", "s:sAddUpFiles(ZrFolderInfo,QList<QUrl>,bool)", "s:sAllDelete()",
      "s:sAllPause()", "s:sAllStart()", "s:sDeleteFile(UploadFileInfo)", "s:sDeleteUpFiles(QList<UploadFileInfo>)",
      "s:sGetTotalNum()", "s:sNextFile()", "s:sPauseUpFile(UploadFileInfo)",
      "s:sPauseUpFiles(QList<UploadFileInfo>)", "s:sStart()", "s:sStartUpFile(UploadFileInfo)",
      "s:sStartUpFiles(QList<UploadFileInfo>)", "s:sStop()", "s:sUpFileList(int,int)", "m:allDelete()",
      "m:allPause()", "m:allStart()", "m:getTotalNum()", "m:getUpFileList(int,int)",
      "m:oAddUpFiles(ZrFolderInfo,QList<QUrl>,bool)", "m:oAllDelete()", "m:oAllPause()", "m:oAllStart()",
      "m:oDeleteFile(UploadFileInfo)", "m:oDeleteUpFiles(QList<UploadFileInfo>)", "m:oGetTotalNum()",
      "m:oNextFile()", "m:oPauseUpFile(UploadFileInfo)", "m:oPauseUpFiles(QList<UploadFileInfo>)", "m:oStart()",
      "m:oStartUpFile(UploadFileInfo)", "m:oStartUpFiles(QList<UploadFileInfo>)", "m:oStop()",
      "m:oUpFileList(int,int)", "m:onRemoveTask(int)", "m:onUploadError(UploadFileInfo)",
      "m:onUploadFinish(UploadFileInfo)", "m:onUploadMD5(UploadFileInfo)", "m:onUploadPause(UploadFileInfo)",
      "m:onUploadProgress(UploadFileInfo)", "m:onUploadTaskId(UploadFileInfo,QString)", "m:start()", "m:stop()"}},
    {&QVUploadTask::staticMetaObject,
     {"s:rUploadError(UploadFileInfo)", "s:rUploadFinish(UploadFileInfo)", "s:rUploadMD5(UploadFileInfo)",
      "s:rUploadPause(UploadFileInfo)", "s:rUploadProgress(UploadFileInfo)",
      "s:rUploadTaskId(UploadFileInfo,QString)", "s:sStartTask(UploadFileInfo)", "s:sStartTry()", "s:sStopTask()",
      "m:onStartTask(UploadFileInfo)", "m:onStartTry()", "m:onStopTask()", "m:resultFileMd5(QString)",
      "m:tryUploadData()", "m:uploadError(UploadFileInfo,int,QString)", "m:uploadFinish(UploadFileInfo)",
      "m:uploadPause(UploadFileInfo)", "m:uploadProgress(UploadFileInfo,qint64,qint64)",
      "m:uploadTaskCreate(UploadFileInfo,bool,QString)"}},
    {&RecycleListModel::staticMetaObject,
     {"m:rRecycleClear(ZR_HANDLE,RecycleClearResp)",
      "m:rRecycleDeleteFile(ZR_HANDLE,QMap<int,qint64>,RecycleDeleteFileResp)",
      "m:rRecycleFilelist(ZR_HANDLE,GetRecycleListResp)",
      "m:rRecycleRestoreFile(ZR_HANDLE,QMap<int,qint64>,RecycleRestoreResp)"}},
    {&SKDashLineView::staticMetaObject,
     {"s:lineColorChanged()", "s:lineWidthChanged()", "s:radiusChanged()"}},
    {&SKImage::staticMetaObject,
     {"s:asynchronousChanged()", "s:defaultSourceChanged()", "s:paintedHeightChanged()", "s:paintedWidthChanged()",
      "s:playingChanged()", "s:sourceChanged()", "s:sourceSizeChanged()", "m:oUpdate()"}},
    {&SKImageReader::staticMetaObject,
     {"s:updateFrame(QImage)"}},
    {&SKNetworkImg::staticMetaObject,
     {"s:netDownChanged()", "s:placeholderChanged()", "s:urlChanged()", "m:onDownError(QString,int,QString)",
      "m:onDownFinish(QString,QString,QImage)"}},
    {&SKPhoto::staticMetaObject,
     {"s:asynchronousChanged()", "s:defaultSourceChanged()", "s:paintedHeightChanged()", "s:paintedWidthChanged()",
      "s:playingChanged()", "s:sourceChanged()", "s:sourceSizeChanged()", "m:oUpdate(QImage)"}},
    {&SKQRCodeImg::staticMetaObject,
     {"s:textChanged()"}},
    {&SafeBoxListModel::staticMetaObject,
     {"m:fileMoveInSafeBox(qint64,QString)", "m:rCheckSafetyBox(ZR_HANDLE,CheckSafetyBoxResp)",
      "m:rCheckSafetyBoxPwd(ZR_HANDLE,QString,CheckSafetyBoxPwdResp)",
      "m:rFileMoveToSafeBox2(ZR_HANDLE,QString,QMap<int,qint64>,qint64,AddToSafetyBoxResp)",
      "m:rGetSafetyBoxList(ZR_HANDLE,qint64,int,qint64,qint64,GetSafetyBoxListResp)",
      "m:rRemoveFromSafetyBox(ZR_HANDLE,qint64,QString,QMap<int,qint64>,RemoveFromSafetyBoxResp)",
      "m:rSearchSafetyBoxFile(ZR_HANDLE,qint64,QString,QString,SearchDirPathResp)",
      "m:rSetSafetyBoxPwd(ZR_HANDLE,QString,QString,int,SetSafetyBoxPwdResp)", "m:safeAuthPassword(QString)",
      "m:safeBoxStartup()", "m:safeSetPassword(QString,QString)"}},
    {&SambaListModel::staticMetaObject,
     {"m:rAddDownUsbFiles(ZR_HANDLE,int)",
      "m:rExternalPath(ZR_HANDLE,Common::ExternalType,QString,GetExternalFileResp)",
      "m:rGetDisk(ZR_HANDLE,int,bool)",
      "m:rSambCopyToDisk(ZR_HANDLE,qint64,QString,QList<QString>,CopySambToDeviceResp)",
      "m:rUsbDelteFile(ZR_HANDLE,QList<QString>,UsbDeleteFileResp)"}},
    {&SearchListModel::staticMetaObject,
     {"m:rSearchCollectFilelist(ZR_HANDLE,QString,SearchDirPathResp)",
      "m:rSearchMediaFilelist(ZR_HANDLE,Common::FileType,QString,FindFileForTypeResp)"}},
    {&ShareAllUserFileModel::staticMetaObject,
     {"m:onGetShareFile(ZR_HANDLE,GetShareFileResp)"}},
    {&ShareBaseModel::staticMetaObject,
     {"s:openFolder(QVariantMap)", "m:count()", "m:onAddDownFiles(ZR_HANDLE,bool)",
      "m:onFileCopy(ZR_HANDLE,APIBase)", "m:onFileDelete(ZR_HANDLE,QMap<int,qint64>,DeleteDirOrFileResp)",
      "m:onShareFileToCancel(ZR_HANDLE,int,QString)", "m:onThumbFinished(ThumbInfo,int,QString)",
      "m:openFileItem(int)"}},
    {&ShareFileModel::staticMetaObject,
     {"m:clearAllSelect()", "m:getSelectData()", "m:loadData()", "m:multiSelect(int)",
      "m:onGetShareUserAndGroupList(ZR_HANDLE,GetShareUserAndGroupListResp)"}},
    {&ShareSearchFileModel::staticMetaObject,
     {"m:onFindShareFile(ZR_HANDLE,FindShareFileResp)"}},
    {&ShareUserDirModel::staticMetaObject,
     {"m:onGetUserShareFilesForDir(ZR_HANDLE,GetUserShareFilesForDirResp)"}},
    {&ShareUserFileModel::staticMetaObject,
     {"m:onGetUserShareFile(ZR_HANDLE,GetUserShareFileResp)"}},
    {&ShareUserListModel::staticMetaObject,
     {"s:selectData(QString,QString)", "m:onGetShareUserList(ZR_HANDLE,GetShareUserListResp)",
      "m:singleSelect(int)"}},
    {&SingleApplication::staticMetaObject,
     {"s:instanceStarted()", "s:receivedMessage(quint32,QByteArray)"}},
    {&SingleFileDownManager::staticMetaObject,
     {"s:rDownError(DownFileInfo)", "s:rDownFinish(DownFileInfo)", "s:rDownPause(DownFileInfo)",
      "s:rDownProggress(DownFileInfo)", "s:sPauseFile()", "s:sStartFile(DownFileInfo)",
      "m:downloadError(int,QString)", "m:downloadProgress(qint64,qint64)", "m:oPauseFile()",
      "m:oStartFile(DownFileInfo)", "m:stop()"}},
    {&SmartDownFinishModel::staticMetaObject,
     {"m:addTaskSource(QVariantMap,QString)", "m:allDelete(bool)", "m:allSelect()", "m:deleteIndex(int,bool)",
      "m:deleteSelect(bool)", "m:multiSelect(int)", "m:onBtAddTask(ZR_HANDLE,APIBase)",
      "m:onBtDeleteTask(ZR_HANDLE,APIBase)", "m:onBtGetTaskList(ZR_HANDLE,BTGetTaskListResp)",
      "m:onBtOperateTask(ZR_HANDLE,APIBase)", "m:refershData()", "m:singleSelect(int)", "m:startIndex(int)"}},
    {&SmartDownModel::staticMetaObject,
     {"m:addTaskSource(QVariantMap,QString)", "m:allDelete(bool)", "m:allPause()", "m:allSelect()", "m:allStart()",
      "m:deleteSelect(bool)", "m:deleteTask(int,bool)", "m:loadData()", "m:multiSelect(int)",
      "m:onBtAddTask(ZR_HANDLE,APIBase)", "m:onBtDeleteTask(ZR_HANDLE,APIBase)",
      "m:onBtGetTaskList(ZR_HANDLE,BTGetTaskListResp)", "m:onBtOperateTask(ZR_HANDLE,APIBase)", "m:pauseTask(int)",
      "m:refershData()", "m:singleSelect(int)", "m:startTask(int)"}},
    {&TSFailListModel::staticMetaObject,
     {"m:rGetDownloadFailFiles(bool,QList<DownFileInfo>,int,int)",
      "m:rGetUploadFailFiles(bool,QList<UploadFileInfo>,int,int)", "m:resetData()"}},
    {&TSFinishFileModel::staticMetaObject,
     {"m:allSelect()", "m:clearAll()", "m:deleteItem(int)", "m:deleteSelect()", "m:multiSelect(int)",
      "m:openFile(int)", "m:openLocation(int)", "m:rDeleteAll(bool)",
      "m:rGetFinishFileList(bool,QList<FinishFileInfo>)", "m:rGetTotalNum(bool,int)", "m:refershData()",
      "m:singleSelect(int)"}},
    {&ThumbDownloadTask::staticMetaObject,
     {"s:rFinished(ThumbInfo,int,QString)"}},
    {&TreeFatherModel::staticMetaObject,
     {"s:selectChange(QVariantMap)", "m:getSelectData()", "m:mayAddTo(QVariantMap)",
      "m:onDisklist(ZR_HANDLE,DiskListResp)", "m:onGetPubGroupList(ZR_HANDLE,GetPubGroupListResp)",
      "m:onOutsideDir(ZR_HANDLE,OutsidedirResp)", "m:onSambDisks(ZR_HANDLE,GetSamDisksResp)", "m:resetData()",
      "m:resetData(QVariantMap)", "m:selectWithIndex(int)", "m:selectedRow()"}},
    {&TreeModel::staticMetaObject,
     {"m:addFolderItem()", "m:clearData()", "m:getSelectData()", "m:newFolder(int,QString)",
      "m:rCreateFolder(ZR_HANDLE,CreateDirResp)", "m:rFileDirPath(ZR_HANDLE,FileDirPathResp)",
      "m:rGetPubFileList(ZR_HANDLE,GetPubFileListResp)", "m:rOutsideDir(ZR_HANDLE,OutsidedirResp)",
      "m:rSambDirPath(ZR_HANDLE,SambaDirPathResp)", "m:resetData(QVariantList)", "m:selectWithIndex(int)"}},
    {&UdpDeviceListModel::staticMetaObject,
     {"s:rLoginDevice(QVariantMap)", "m:connectDevice(int)", "m:count()", "m:loadData()",
      "m:onBroadcastDeviceInfo(ZR_HANDLE,DeviceInfo,bool)", "m:refreshData()"}},
    {&UploadFileModel::staticMetaObject,
     {"m:allSelect()", "m:deleteAll()", "m:deleteFile(int)", "m:deleteSelect()", "m:getFileData(int)",
      "m:multiSelect(int)", "m:pauseAll()", "m:pauseFile(int)", "m:pauseSelect()", "m:rAddUpFiles(bool)",
      "m:rGetTotalNum(bool,int)", "m:rGetUpFileState(int)", "m:rStart()", "m:rStop()",
      "m:rUpFileList(int,QList<UploadFileInfo>)", "m:rUploadError(UploadFileInfo)",
      "m:rUploadFinish(UploadFileInfo)", "m:rUploadPause(UploadFileInfo)", "m:rUploadProgress(UploadFileInfo)",
      "m:rUploadStart(UploadFileInfo)", "m:refershData()", "m:singleSelect(int)", "m:startAll()",
      "m:startFile(int)", "m:startSelect()"}},
    {&UsbListModel::staticMetaObject,
     {"m:rUsbCopyToDisk(ZR_HANDLE,qint64,QString,QList<QString>,CopyUsbToDeviceResp)"}},
    {&UserGroupDetailModel::staticMetaObject,
     {"s:isAllChanged()", "s:isCheckChanged()", "s:selectNumChanged()", "s:showUserAlert(QJSValue)",
      "m:addUser(QJSValue)", "m:deleteUser()", "m:getCruUserName()", "m:loadData()", "m:multiSelect(int)",
      "m:onDataChange()", "m:renameUser(QString)", "m:setSelect(int)"}},
    {&UserGroupListModel::staticMetaObject,
     {"s:selectDataChange()", "m:createGroup(QJSValue)", "m:deleteGroup()", "m:getCruUserName()",
      "m:onCreateGroup(ZR_HANDLE,int,QString)", "m:onDelGroup(ZR_HANDLE,int,QString)",
      "m:onGetGroupList(ZR_HANDLE,GroupListResp)", "m:onOpGroupMember(ZR_HANDLE,int,QString)",
      "m:onUpdateGroupName(ZR_HANDLE,int,QString,QString)", "m:renameGroup(QString)", "m:selectIndex(int)"}},
    {&UserModel::staticMetaObject,
     {"s:rAccountLogin(int,QString)", "s:rAuthCodeTokenFail(int,QString)", "s:rAuthorizeImg(QString,QString)",
      "s:rAuthorizeToken(QString)", "s:rGetAppLoginQRCode(int,QString,QImage)",
      "s:rGetAppLoginState(int,QString,int)", "s:rSendBindDeviceCode(int,QString)",
      "m:accountLogin(QString,QString)", "m:bindDeviceLogin(QString)", "m:checkLoginImgDotVerify(QString)",
      "m:getAppLoginQRCode()", "m:getAppLoginState()", "m:getLoginToken()", "m:onAccountLogin(int,QString)",
      "m:onGetAppLoginState(int,QString)", "m:onGetAppLoginUrl(int,QString,QString)",
      "m:rAuthCodeToken(AuthCodeTokenResp)", "m:rBindDeviceLogin(int,QString)",
      "m:rCheckImgDotVerify(int,QString,QString)", "m:saveAccount(QString,QString)", "m:sendBindDeviceCode()"}},
    {&V2UserListModel::staticMetaObject,
     {"s:deviceOnwerChange()", "s:userInfoChanged()", "m:clearUserData(QString)", "m:confirmBind(bool)",
      "m:hasSetSafeCode()", "m:isPermission()", "m:loadData()",
      "m:onApplyBindList(ZR_HANDLE,int,QString,QList<DeviceUserInfo>)",
      "m:onAuthorExteral(ZR_HANDLE,int,QString,int)", "m:onChangeDeviceOwner(ZR_HANDLE,int,QString)",
      "m:onConfirmBind(ZR_HANDLE,int,QString)", "m:onCreateOperateCode(ZR_HANDLE,int,QString)",
      "m:onDelInvalidUserRecord(ZR_HANDLE,int,QString)", "m:onDeviceInfo2(ZR_HANDLE,int,QString)",
      "m:onSetUserAlias(ZR_HANDLE,int,QString,QString)", "m:onUnBind(ZR_HANDLE,int,QString)",
      "m:onV2UserList(ZR_HANDLE,int,QString,QList<DeviceUserInfo>)", "m:setAuthorExteral(bool)",
      "m:setDataType(int)", "m:setOwerUser(QString)", "m:setSafeCode(QString)", "m:setSelectIndex(int)",
      "m:setUserAlias(QString)", "m:unBindUser(QString)"}},
    {&ZandorilDevice::staticMetaObject,
     {"s:rAddDownFiles(ZR_HANDLE,bool)", "s:rAddDownUsbFiles(ZR_HANDLE,int)", "s:rBtAddTask(ZR_HANDLE,APIBase)",
      "s:rBtDeleteTask(ZR_HANDLE,APIBase)", "s:rBtGetTaskList(ZR_HANDLE,BTGetTaskListResp)",
      "s:rBtGetTaskOrderInfo(ZR_HANDLE,BTGetTaskOrderInfoResp)",
      "s:rBtGetTorrentDetails(ZR_HANDLE,BTGetTorrentDetailsResp)", "s:rBtOperateTask(ZR_HANDLE,APIBase)",
      "s:rChangePubGroupOwner(ZR_HANDLE,APIBase)", "s:rCheckSafetyBox(ZR_HANDLE,CheckSafetyBoxResp)",
      "s:rCheckSafetyBoxPwd(ZR_HANDLE,QString,CheckSafetyBoxPwdResp)", "s:rCleanCopyFileLists(ZR_HANDLE,APIBase)",
      "s:rCopyFileFailLists(ZR_HANDLE,CopyFileFailListsResp)", "s:rCopyFileLists(ZR_HANDLE,CopyFileListsResp)",
      "s:rCopyFilesUserToUser(ZR_HANDLE,QString,qint64,QMap<int,qint64>,APIBase)",
      "s:rCopyPeripheralToPub(ZR_HANDLE,APIBase)", "s:rCreateFolder(ZR_HANDLE,CreateDirResp)",
      "s:rCreatePubDir(ZR_HANDLE,CreatePubDirResp)", "s:rCreatePubDirs(ZR_HANDLE,CreatePubDirsResp)",
      "s:rCreatePubGroup(ZR_HANDLE,CreatePubGroupResp)", "s:rDelExternalLink(ZR_HANDLE,DelExternalLinkResp)",
      "s:rDelLabelRelate(ZR_HANDLE,QMap<int,qint64>,qint64,DelRelateLabelResp)",
      "s:rDelPubGroup(ZR_HANDLE,APIBase)", "s:rDelPubGroupMember(ZR_HANDLE,APIBase)",
      "s:rDeleteCopyFailLists(ZR_HANDLE,APIBase,QMap<int,qint64>)", "s:rDeletePubDirOrFile(ZR_HANDLE,APIBase)",
      "s:rDirRename(ZR_HANDLE,qint64,QString,bool,ModifyDirResp)",
      "s:rDiskCopyToSamb(ZR_HANDLE,QString,QString,QMap<int,qint64>,CopyToSambResp)",
      "s:rDiskCopyToUsb(ZR_HANDLE,QString,QMap<int,qint64>,CopyToPeripheralResp)",
      "s:rDisklist(ZR_HANDLE,DiskListResp)", "s:rDocFilelist(ZR_HANDLE,Common::DocType,GetDocForTypeResp)",
      "s:rEditPubGroupMember(ZR_HANDLE,APIBase,int)", "s:rExitPubGroup(ZR_HANDLE,APIBase)",
      "s:rExternalPath(ZR_HANDLE,Common::ExternalType,QString,GetExternalFileResp)",
      "s:rFileCollect(ZR_HANDLE,QMap<int,qint64>,bool,MyLoveResp)", "s:rFileCopy(ZR_HANDLE,APIBase)",
      "s:rFileCreateExtlink(ZR_HANDLE,CreateExternalLinkResp)",
      "s:rFileDelete(ZR_HANDLE,QMap<int,qint64>,DeleteDirOrFileResp)", "s:rFileDirPath(ZR_HANDLE,FileDirPathResp)",
      "s:rFileMove(ZR_HANDLE,APIBase,QMap<int,qint64>)",
      "s:rFileMoveToSafeBox(ZR_HANDLE,QMap<int,qint64>,AddToSafetyBoxResp)",
      "s:rFileMoveToSafeBox2(ZR_HANDLE,QString,QMap<int,qint64>,qint64,AddToSafetyBoxResp)",
      "s:rFileRename(ZR_HANDLE,qint64,QString,bool,ModifyFileResp)", "s:rFilelist(ZR_HANDLE,DirPathResp)",
      "s:rFindShareFile(ZR_HANDLE,FindShareFileResp)", "s:rGetExterLinkResList(ZR_HANDLE,GetExterLinkResListResp)",
      "s:rGetExternalDevice(ZR_HANDLE,GetExternalDeviceResp)",
      "s:rGetExtlinkList(ZR_HANDLE,GetExternalLinkListResp)",
      "s:rGetLinkDirPath(ZR_HANDLE,GetExterLinkResListResp)", "s:rGetPubFileList(ZR_HANDLE,GetPubFileListResp)",
      "s:rGetPubGroupDetail(ZR_HANDLE,GetPubGroupDetailResp)", "s:rGetPubGroupList(ZR_HANDLE,GetPubGroupListResp)",
      "s:rGetPubGroupMemList(ZR_HANDLE,GetPubGroupMemListResp)",
      "s:rGetSafetyBoxFileDirPath(ZR_HANDLE,qint64,QString,qint64,qint64,GetSafetyBoxFileDirPathResp)",
      "s:rGetSafetyBoxList(ZR_HANDLE,qint64,int,qint64,qint64,GetSafetyBoxListResp)",
      "s:rGetShareFile(ZR_HANDLE,GetShareFileResp)",
      "s:rGetShareUserAndGroupList(ZR_HANDLE,GetShareUserAndGroupListResp)",
      "s:rGetShareUserList(ZR_HANDLE,GetShareUserListResp)", "s:rGetUserShareFile(ZR_HANDLE,GetUserShareFileResp)",
      "s:rGetUserShareFilesForDir(ZR_HANDLE,GetUserShareFilesForDirResp)",
      "s:rLabelCreate(ZR_HANDLE,QString,CreateLabelResp)",
      "s:rLabelDelete(ZR_HANDLE,QMap<int,qint64>,DeleteLabelResp)",
      "s:rLabelFilelist(ZR_HANDLE,qint64,GetLabelFileListResp)",
      "s:rLabelFilelist2(ZR_HANDLE,qint64,qint64,qint64,qint64,GetLabelFileListResp)",
      "s:rLabelList(ZR_HANDLE,GetLabelListResp)",
      "s:rLabelRelate(ZR_HANDLE,QMap<int,qint64>,QList<int>,RelateLabelResp)",
      "s:rLabelRename(ZR_HANDLE,qint64,QString,UpdateLabelResp)",
      "s:rMediaFilelist(ZR_HANDLE,GetMediaFileGroupResp)", "s:rModifyPubDirOrFile(ZR_HANDLE,APIBase,QString)",
      "s:rModifyPubGroupName(ZR_HANDLE,APIBase,QString)",
      "s:rMoveInSafetyBox(ZR_HANDLE,qint64,QString,qint64,MoveInSafetyBoxResp)",
      "s:rMovieFileToPerson(ZR_HANDLE,APIBase)", "s:rMovieFileToPub(ZR_HANDLE,APIBase)",
      "s:rMoviePubDirOrFile(ZR_HANDLE,APIBase,QList<qint64>)",
      "s:rNewFolder(ZR_HANDLE,qint64,QString,bool,CreateDirResp)", "s:rOutsideDir(ZR_HANDLE,OutsidedirResp)",
      "s:rPubCopyFileToPub(ZR_HANDLE,APIBase)", "s:rRecycleClear(ZR_HANDLE,RecycleClearResp)",
      "s:rRecycleDeleteFile(ZR_HANDLE,QMap<int,qint64>,RecycleDeleteFileResp)",
      "s:rRecycleFilelist(ZR_HANDLE,GetRecycleListResp)",
      "s:rRecycleRestoreFile(ZR_HANDLE,QMap<int,qint64>,RecycleRestoreResp)",
      "s:rRemoveFromSafetyBox(ZR_HANDLE,qint64,QString,QMap<int,qint64>,RemoveFromSafetyBoxResp)",
      "s:rRetryCopyTask(ZR_HANDLE,APIBase,QMap<int,qint64>)",
      "s:rSambCopyToDisk(ZR_HANDLE,qint64,QString,QList<QString>,CopySambToDeviceResp)",
      "s:rSambDirPath(ZR_HANDLE,SambaDirPathResp)", "s:rSambDisks(ZR_HANDLE,GetSamDisksResp)",
      "s:rSearchCollectFilelist(ZR_HANDLE,QString,SearchDirPathResp)",
      "s:rSearchDocFilelist(ZR_HANDLE,QString,SearchDirPathResp)",
      "s:rSearchFilelist(ZR_HANDLE,QString,bool,DirPathResp)",
      "s:rSearchLabelFilelist(ZR_HANDLE,qint64,QString,FindLabelFileResp)",
      "s:rSearchLabellist(ZR_HANDLE,QString,FindLabelResp)",
      "s:rSearchMediaFilelist(ZR_HANDLE,Common::FileType,QString,FindFileForTypeResp)",
      "s:rSearchSafetyBoxFile(ZR_HANDLE,qint64,QString,QString,SearchDirPathResp)",
      "s:rSetSafetyBoxPwd(ZR_HANDLE,QString,QString,int,SetSafetyBoxPwdResp)",
      "s:rShareFileToAll(ZR_HANDLE,int,QString)", "s:rShareFileToCancel(ZR_HANDLE,int,QString)",
      "s:rShareFileToUsers(ZR_HANDLE,int,QString)",
      "s:rUsbCopyToDisk(ZR_HANDLE,qint64,QString,QList<QString>,CopyUsbToDeviceResp)",
      "s:rUsbDelteFile(ZR_HANDLE,QList<QString>,UsbDeleteFileResp)",
      "s:sBtAddTask(ZR_HANDLE,QString,qint64,QString,qint64,QString)", "s:sCheckSafetyBox(ZR_HANDLE)",
      "s:sFilelist(ZR_HANDLE,QString,qint64,qint64,qint64,bool,int)",
      "s:sRecycleFilelist(ZR_HANDLE,qint64,qint64)", "s:selectedChanged()", "m:diskNo()",
      "m:oAddDownFiles(ZR_HANDLE,bool)", "m:oAddDownUsbFiles(ZR_HANDLE,int)",
      "m:oBtAddTask(ZR_HANDLE,QString,qint64,QString,qint64,QString)", "m:oCheckSafetyBox(ZR_HANDLE)",
      "m:oFilelist(ZR_HANDLE,QString,qint64,qint64,qint64,bool,int)",
      "m:oFinished(ZR_HANDLE,ThumbInfo,int,QString)", "m:oRecycleFilelist(ZR_HANDLE,qint64,qint64)"}},
    {&ZandorilDownload::staticMetaObject,
     {"s:downloadError(int,QString)", "s:downloadFinish()", "s:downloadPause()",
      "s:downloadProgress(qint64,qint64)", "s:downloadTaskCreate(bool,QString)"}},
    {&ZandorilExtlink::staticMetaObject,
     {"s:rAddDownFiles(ZR_HANDLE,bool)", "s:rAddExtlink(ZR_HANDLE,int,QString)",
      "s:rDeviceShareGetInfo(ZR_HANDLE,DeviceShareGetInfoResp,QString)",
      "s:rDeviceShareGetToken(ZR_HANDLE,DeviceShareGetTokenResp,QString)",
      "s:rDeviceShareReport(ZR_HANDLE,DeviceShareReportResp)",
      "s:rGetExterLinkResList(ZR_HANDLE,GetExterLinkResListResp)", "s:rGetExtlinkList(ZR_HANDLE,Extlinks)",
      "s:rRemoveExtlink(ZR_HANDLE,int,QString)", "s:rUpdateExtlink(ZR_HANDLE,int,QString)",
      "s:sAddExtlink(ZR_HANDLE,Extlink)", "s:sDeviceShareGetInfo(ZR_HANDLE,QString,QString)",
      "s:sDeviceShareGetToken(ZR_HANDLE,QString,QString)",
      "s:sDeviceShareReport(ZR_HANDLE,QString,QString,int,QString)",
      "s:sGetExterLinkResList(ZR_HANDLE,NetworkShare,int,int,bool,int,QString)",
      "s:sGetExtlinkList(ZR_HANDLE,int,int,bool,int,int)",
      "s:sGetLinkDirPath(ZR_HANDLE,NetworkShare,int,int,bool,int,qint64)", "s:sRemoveExtlink(ZR_HANDLE,Extlink)",
      "s:sUpdateExtlink(ZR_HANDLE,QString,Extlink)", "m:cancelLading()", "m:oAddDownFiles(ZR_HANDLE,bool)",
      "m:oAddExtlink(ZR_HANDLE,Extlink)", "m:oDeviceShareGetInfo(ZR_HANDLE,QString,QString)",
      "m:oDeviceShareGetToken(ZR_HANDLE,QString,QString)",
      "m:oDeviceShareReport(ZR_HANDLE,QString,QString,int,QString)",
      "m:oGetExterLinkResList(ZR_HANDLE,NetworkShare,int,int,bool,int,QString)",
      "m:oGetExtlinkList(ZR_HANDLE,int,int,bool,int,int)",
      "m:oGetLinkDirPath(ZR_HANDLE,NetworkShare,int,int,bool,int,qint64)", "m:oRemoveExtlink(ZR_HANDLE,Extlink)",
      "m:oUpdateExtlink(ZR_HANDLE,QString,Extlink)", "m:showLoading()"}},
    {&ZandorilNet::staticMetaObject,
     {"s:rLogoutChange(int,QString)", "s:rTokenExpireChange()"}},
    {&ZandorilSdk::staticMetaObject,
     {"s:cachedSizeChanged()", "s:downTaskNumChanged()", "s:downloadPathChanged()", "s:extraExtlinkChanged()",
      "s:extraExtlinkRefused(QString)", "s:hasTaskNumChanged()", "s:isDwonRunChanged()", "s:isInitDBChanged()", "s:isLocalLoginChanged()",
      "s:isTSRunChanged()", "s:isUpRunChanged()", "s:newTipsChanged()", "s:quitWindow()",
      "s:rConnectState(int,QString,bool)", "s:rLoginDevice(int,QString)", "s:rLogoutChange(int,QString)",
      "s:rNoUploadAlertTip(int)", "s:rTokenExpire(QVariantMap)", "s:rTokenLoginDeviceFaile(QJSValue)",
      "s:rUpgradChange(QString,QString,bool)", "s:rUploadAskTip(bool)", "s:raiseWindow()", "s:resetViewData()",
      "s:savePathChanged()", "s:sg_cancelLading()", "s:sg_deviceConnectFail()",
      "s:sg_notifyStatus(int,QString,ToastLevel)", "s:sg_showLoading()", "s:sg_wakupNotify(bool)",
      "s:switchLocal(QVariantMap)", "s:switchTab(QVariantMap)", "s:upTaskNumChanged()",
      "m:addUploadFiles(QVariantMap,QList<QUrl>)", "m:appReport()", "m:calcCached()", "m:cancelLading()",
      "m:clearCached()", "m:clearNewTip(int)", "m:getDeviceInfo()", "m:getLastVesion()", "m:goUploadFiles()",
      "m:instanceStarted()", "m:loginDevice(QVariantMap,QString,QString)", "m:logout()",
      "m:macosDockIconActivated()", "m:macosDockIconQuit()", "m:notifyStatus(int,QString,ToastLevel)",
      "m:onGetLastVersion(ZR_HANDLE,GetLatestResp)", "m:onLogoutChange(int,QString)", "m:onTokenExpireChange()",
      "m:reConnect()", "m:receivedMessage(quint32,QByteArray)", "m:release()", "m:resetDeviceInfo()",
      "m:setSavePath(QString,bool)", "m:showLoading()", "m:showNoUploadAlertView()", "m:stopAllTask()",
      "m:tryConnect()", "m:wakupNotify(bool)"}},
    {&ZandorilTab::staticMetaObject,
     {"s:deviceTypeChange()", "s:downTaskNumChanged()", "s:hasGroupChanged()", "s:hasTaskNumChanged()",
      "s:isDwonRunChanged()", "s:isLocalLoginChanged()", "s:isPCDeviceChange()", "s:isTSRunChanged()",
      "s:isUpRunChanged()", "s:netStateChanged()", "s:rConnectState(int,QString,bool)",
      "s:rLoginDevice(int,QString)", "s:rLogoutChange(int,QString)", "s:rNoUploadAlertTip(int)",
      "s:rTokenExpire(QVariantMap)", "s:rTokenLoginDeviceFaile(QVariantMap)", "s:rUploadAskTip(bool)",
      "s:sg_cancelLading()", "s:sg_deviceConnectFail()", "s:sg_notifyStatus(int,QString,ToastLevel)",
      "s:sg_showLoading()", "s:sg_wakupNotify(bool)", "s:upTaskNumChanged()",
      "m:addUploadFiles(QVariantMap,QList<QUrl>)", "m:cancelLading()", "m:close()", "m:getDeviceInfo()",
      "m:getUsbState()", "m:goUploadFiles()", "m:init()", "m:loginDevice(QJSValue,QString,QString)",
      "m:notifyStatus(int,QString,ToastLevel)", "m:onAddUpFiles(bool)",
      "m:onAddUpFiles2(ZrFolderInfo,QList<QUrl>,bool)", "m:onConnectState(ZR_HANDLE,DeviceInfo,int,QString,bool)",
      "m:onDeviceInfo2(ZR_HANDLE,int,QString)", "m:onDeviceInfoChange()",
      "m:onGetExternalDevice(ZR_HANDLE,GetExternalDeviceResp)", "m:onLoginDevice(ZR_HANDLE,int,QString)",
      "m:onLogoutChange(int,QString)", "m:onTokenExpireChange()", "m:reConnect()", "m:setMenuKeyValue(int,bool)",
      "m:showLoading()", "m:showNoUploadAlertView()", "m:stopAllTask()", "m:tryConnect()", "m:wakupNotify(bool)"}},
    {&ZandorilThumb::staticMetaObject,
     {"s:sFinished(ThumbInfo,int,QString)", "m:oRelease(ThumbInfo,int,QString)",
      "m:rFinished(ThumbInfo,int,QString)"}},
    {&ZandorilUDP::staticMetaObject,
     {"s:rBroadcastDeviceInfo(ZR_HANDLE,DeviceInfo,bool)", "s:rBroadcastFinsh(ZR_HANDLE)",
      "s:rBroadcastMsg(ZR_HANDLE,QString,QString)", "s:sStartBroadcast(ZR_HANDLE,QString)"}},
    {&ZandorilUpgrade::staticMetaObject,
     {"s:downloadCancel()", "s:downloadFinished(QString,QString)", "m:cancelDownload()",
      "m:downloadProgress(qint64,qint64)", "m:finished()", "m:installUpdate()", "m:openDownload()", "m:start()",
      "m:startDownload(QUrl)"}},
    {&ZandorilUpload::staticMetaObject,
     {"s:uploadError(UploadFileInfo,int,QString)", "s:uploadFinish(UploadFileInfo)",
      "s:uploadPause(UploadFileInfo)", "s:uploadProgress(UploadFileInfo,qint64,qint64)",
      "s:uploadTaskCreate(UploadFileInfo,bool,QString)"}},
    {&ZandorilUser::staticMetaObject,
     {"s:rAccountLogin(int,QString)", "s:rAddGroupMember(ZR_HANDLE,int,QString)",
      "s:rApplyBindList(ZR_HANDLE,int,QString,QList<DeviceUserInfo>)", "s:rAuthCodeToken(AuthCodeTokenResp)",
      "s:rAuthorExteral(ZR_HANDLE,int,QString,int)", "s:rBindDeviceLogin(int,QString)",
      "s:rBroadcastDeviceInfo(ZR_HANDLE,DeviceInfo,bool)", "s:rBroadcastFinsh(ZR_HANDLE)",
      "s:rChangeDeviceOwner(ZR_HANDLE,int,QString)", "s:rChangeOperateCode(ZR_HANDLE,int,QString)",
      "s:rCheckImgDotVerify(int,QString,QString)", "s:rClearDeviceData(ZR_HANDLE,int,QString)",
      "s:rConfirmBind(ZR_HANDLE,int,QString)", "s:rConnectState(ZR_HANDLE,DeviceInfo,int,QString,bool)",
      "s:rCreateGroup(ZR_HANDLE,int,QString)", "s:rCreateOperateCode(ZR_HANDLE,int,QString)",
      "s:rDelGroup(ZR_HANDLE,int,QString)", "s:rDelGroupMember(ZR_HANDLE,int,QString)",
      "s:rDelInvalidUserRecord(ZR_HANDLE,int,QString)", "s:rDeviceInfo2(ZR_HANDLE,int,QString)",
      "s:rDeviceInfoChange()", "s:rDeviceQrcode(ZR_HANDLE,QString)", "s:rDeviceReboot(ZR_HANDLE,int,QString)",
      "s:rDeviceisOnline(ZR_HANDLE,int,QString,QString)", "s:rGetAppLoginState(int,QString)",
      "s:rGetAppLoginUrl(int,QString,QString)", "s:rGetDeviceList(ZR_HANDLE,int,QString,QList<DeviceInfo>)",
      "s:rGetGroupList(ZR_HANDLE,GroupListResp)", "s:rGetGroupMembers(ZR_HANDLE,int,QString)",
      "s:rGetLastVersion(ZR_HANDLE,GetLatestResp)", "s:rGetUserInfo(ZR_HANDLE,GetUserInfoResp)",
      "s:rLoginDevice(ZR_HANDLE,int,QString)", "s:rResetViewData()", "s:rSendBindDeviceCode(int,QString)",
      "s:rSetDeviceName(ZR_HANDLE,int,QString)", "s:rSetUserAlias(ZR_HANDLE,int,QString,QString)",
      "s:rSetVersion(ZR_HANDLE,APIBase)", "s:rUnBind(ZR_HANDLE,int,QString)",
      "s:rUpdateGroupName(ZR_HANDLE,int,QString,QString)", "s:rUserActiviExit(ZR_HANDLE,int,QString)",
      "s:rUserSetUploadPermission(ZR_HANDLE,APIBase)",
      "s:rV2UserList(ZR_HANDLE,int,QString,QList<DeviceUserInfo>)", "s:sAccountLogin(QString,QString)",
      "s:sAddGroupMember(ZR_HANDLE,qint64,QStringList)", "s:sAuthorExteral(ZR_HANDLE,QString,int)",
      "s:sBindDeviceLogin(int,QString,QString)", "s:sChangeDeviceOwner(ZR_HANDLE,QString,QString)",
      "s:sChangeOperateCode(ZR_HANDLE,QString,QString)", "s:sCheckImgDotVerify(QString,QString,QString)",
      "s:sClearDeviceData(ZR_HANDLE,QString)", "s:sConfirmBind(ZR_HANDLE,QString,QString,bool)",
      "s:sConnectDevice(ZR_HANDLE,DeviceInfo)", "s:sConnectDeviceTab(ZR_HANDLE,DeviceInfo)",
      "s:sCreateGroup(ZR_HANDLE,QString,QStringList)", "s:sCreateOperateCode(ZR_HANDLE,QString)",
      "s:sDelGroup(ZR_HANDLE,qint64)", "s:sDelGroupMember(ZR_HANDLE,qint64,QStringList)",
      "s:sDelInvalidUserRecord(ZR_HANDLE,QString,QString)", "s:sDeviceReboot(ZR_HANDLE)",
      "s:sDeviceisOnline(ZR_HANDLE,QString,QString)", "s:sGetAppLoginUrl()", "s:sGetApplyBindList(ZR_HANDLE)",
      "s:sGetAuthCodeToken(QString,QString)", "s:sGetDeviceInfo2(ZR_HANDLE)", "s:sGetDeviceList(ZR_HANDLE)",
      "s:sGetDeviceQrcode(ZR_HANDLE)", "s:sGetGroupList(ZR_HANDLE,int)",
      "s:sGetGroupMembers(ZR_HANDLE,qint64,int)", "s:sGetLastVersion(ZR_HANDLE)", "s:sGetUserInfo(ZR_HANDLE)",
      "s:sGetV2UserList(ZR_HANDLE,int)", "s:sLoginDevice(ZR_HANDLE,DeviceInfo,QString,QString)",
      "s:sSendBindDeviceCode(int,QString,QString)", "s:sSetDeviceName(ZR_HANDLE,QString)",
      "s:sSetUserAlias(ZR_HANDLE,QString,QString)", "s:sSetVersion(ZR_HANDLE,QString)",
      "s:sTryConnectDevice(ZR_HANDLE)", "s:sUnBind(ZR_HANDLE,QString,QString)",
      "s:sUpdateGroupName(ZR_HANDLE,qint64,QString)", "s:sUserActiviExit(ZR_HANDLE,bool)",
      "s:sUserSetUploadPermission(ZR_HANDLE,QString,int,qint64)", "m:onAccountLogin(QString,QString)",
      "m:onAddGroupMember(ZR_HANDLE,qint64,QStringList)", "m:onAuthorExteral(ZR_HANDLE,QString,int)",
      "m:onBindDeviceLogin(int,QString,QString)", "m:onBroadcastDeviceInfo(ZR_HANDLE,DeviceInfo,bool)",
      "m:onBroadcastError(ZR_HANDLE,QString)", "m:onBroadcastFinsh(ZR_HANDLE)",
      "m:onBroadcastMsg(ZR_HANDLE,QString,QString)", "m:onChangeDeviceOwner(ZR_HANDLE,QString,QString)",
      "m:onChangeOperateCode(ZR_HANDLE,QString,QString)", "m:onCheckImgDotVerify(QString,QString,QString)",
      "m:onClearDeviceData(ZR_HANDLE,QString)", "m:onConfirmBind(ZR_HANDLE,QString,QString,bool)",
      "m:onConnectDevice(ZR_HANDLE,DeviceInfo)", "m:onConnectDeviceTab(ZR_HANDLE,DeviceInfo)",
      "m:onCreateGroup(ZR_HANDLE,QString,QStringList)", "m:onCreateOperateCode(ZR_HANDLE,QString)",
      "m:onDelGroup(ZR_HANDLE,qint64)", "m:onDelGroupMember(ZR_HANDLE,qint64,QStringList)",
      "m:onDelInvalidUserRecord(ZR_HANDLE,QString,QString)", "m:onDeviceReboot(ZR_HANDLE)",
      "m:onDeviceisOnline(ZR_HANDLE,QString,QString)", "m:onGetAppLoginState(int,QString,UserInfo)",
      "m:onGetAppLoginUrl()", "m:onGetApplyBindList(ZR_HANDLE)", "m:onGetAuthCodeToken(QString,QString)",
      "m:onGetDeviceInfo2(ZR_HANDLE)", "m:onGetDeviceList(ZR_HANDLE)", "m:onGetDeviceQrcode(ZR_HANDLE)",
      "m:onGetGroupList(ZR_HANDLE,int)", "m:onGetGroupMembers(ZR_HANDLE,qint64,int)",
      "m:onGetLastVersion(ZR_HANDLE)", "m:onGetUserInfo(ZR_HANDLE)", "m:onGetV2UserList(ZR_HANDLE,int)",
      "m:onLoginDevice(ZR_HANDLE,DeviceInfo,QString,QString)", "m:onSendBindDeviceCode(int,QString,QString)",
      "m:onSetDeviceName(ZR_HANDLE,QString)", "m:onSetUserAlias(ZR_HANDLE,QString,QString)",
      "m:onSetVersion(ZR_HANDLE,QString)", "m:onTryConnectDevice(ZR_HANDLE)",
      "m:onUnBind(ZR_HANDLE,QString,QString)", "m:onUpdateGroupName(ZR_HANDLE,qint64,QString)",
      "m:onUserActiviExit(ZR_HANDLE,bool)", "m:onUserSetUploadPermission(ZR_HANDLE,QString,int,qint64)"}},
    {&ZrMediaPlayList::staticMetaObject,
     {"s:cancelLading()", "s:notifyStatus(int,QString)", "s:notifyStatus(int,QString,int)", "s:showLoading()",
      "m:add(QVariant)", "m:next()", "m:previous()"}},
    {&ZrMediaPlayer::staticMetaObject,
     {"s:onEvents()", "s:onUpdate()", "m:command(QVariant)", "m:doEvents()", "m:doUpdate()", "m:pause()",
      "m:play()", "m:resume()", "m:setPosition(qint64)", "m:setProperty(QString,QVariant)", "m:setSpeed(double)",
      "m:setVolume(int)", "m:stop()"}}
};

} // namespace

// Works on static meta-objects alone, so no model, service or network object is created and the
// order of the rows does not matter. It guards what the compiler cannot: QML looks up methods by
// name at run time, and connections written with SIGNAL() and SLOT() compare signature text, so a
// renamed method or a changed argument type would still build.
class TestMetaInterface : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds this by its name, the test's name followed by "_data", and calls it before
    // methodsExist() to collect the rows. Renaming one of the two means renaming the other.
    void methodsExist_data();
    // Runs once per class, so a class with a mismatch fails its own row and the remaining classes
    // are still checked.
    void methodsExist();
};

// Makes one row for each class in kNamed. A class added to the table is therefore tested without
// any change here.
void TestMetaInterface::methodsExist_data()
{
    // The column carries an index into kNamed rather than the entry itself. A Named value in a
    // column would first have to be declared as a metatype, while int already is one.
    QTest::addColumn<int>("entry");
    // The row takes its name from the meta-object, so it follows the real class name and a failure
    // names the class. It also lets a single class be run from the command line, for example
    // methodsExist:UserModel. Qt Test copies the row name, and the index stays valid because
    // kNamed is constant.
    for (int i = 0; i < kNamed.size(); ++i)
        QTest::newRow(kNamed.at(i).meta->className()) << i;
}

// Looks up the listed signatures of one class and notes two kinds of mismatch: a signature that is
// not found, and one that is found but is a signal where a slot or invokable was expected, or the
// reverse. It does not call any method and does not compare return types.
void TestMetaInterface::methodsExist()
{
    QFETCH(int, entry);
    // A reference into the constant table, so the lists of signatures, some of them long, are not
    // copied for the row.
    const Named& named = kNamed.at(entry);
    // Mismatches are gathered here rather than checked one by one, because a failing QVERIFY
    // leaves the method at once and would show only the first. It holds wrong kinds as well as
    // absent methods.
    QStringList missing;
    for (const QString& method : named.methods) {
        // Only "s:" is recognised. Any other tag counts as "not a signal", so "m:" covers slots
        // and invokables alike, and a mistyped tag would be read as "m:".
        const bool signal = method.startsWith(QLatin1String("s:"));
        // mid(2) cuts off the tag, so "m:setText(QString)" becomes "setText(QString)". Normalising
        // gives the form in which moc stores signatures: "setText( const QString & )" would become
        // the same text. It does not look through type aliases, so qint64 and qlonglong stay
        // different. The temporary byte array lives until the end of this statement, long enough
        // for the pointer passed to the call.
        const QByteArray signature = QMetaObject::normalizedSignature(method.mid(2).toLatin1().constData());
        // The search starts at the class and goes on through its bases, so an inherited method is
        // found too, and moving one up into a base class keeps the row passing. Name and argument
        // types must match in full: if a listed qint64 became an int, the result would be -1 just
        // as for a method that was removed. The index counts from the topmost base, which is what
        // method() below expects.
        const int index = named.meta->indexOfMethod(signature.constData());
        // The index is tested first, because method() has nothing to describe for -1. After that,
        // two yes-or-no answers are compared: is it a signal, and should it be one. For
        // "s:countChanged()" found as a signal both are true and nothing is noted; found as a slot
        // they differ, and the text says "is not a signal". For "m:pop()" found as a signal the
        // text is "is a signal". Access is not looked at, so a private slot satisfies an "m:"
        // entry.
        if (index < 0)
            missing << QString::fromLatin1(signature) + QStringLiteral(" is missing");
        else if ((named.meta->method(index).methodType() == QMetaMethod::Signal) != signal)
            missing << QString::fromLatin1(signature) + (signal ? QStringLiteral(" is not a signal")
                                                                : QStringLiteral(" is a signal"));
    }
    // One check after the loop, so a failing row shows the whole list for its class, joined with
    // "; ". The message gives the normalised signature without its tag, which can be searched for
    // in the table. A class with an empty list would pass.
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String("; "))));
}

// Supplies main() with an application object and runs the test class. The .moc file is included
// after it because the Q_OBJECT class is defined in this source file, and the generated code needs
// that definition to be visible.
QTEST_MAIN(TestMetaInterface)
#include "tst_metainterface.moc"
