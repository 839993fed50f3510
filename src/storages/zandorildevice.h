/*
 * Gives the session's models one asynchronous front to the device: a call made here returns at
 * once, and its answer comes back later as a Qt signal marked with the caller's handle. The
 * private helpers near the end carry the path between the two, from the emit of a request through
 * the job on the pool to the delivery of the result. init must come before the first request and
 * reset ends the service. Requests share little state beyond the last disk list, the selected
 * index and the gate that jobs are checked against. A command's method, request signal, slot and
 * result signal are declared separately, so a change to one usually means changing the others.
 */
#pragma once

#include "manager/networkshare.h"
#include "protocols/zrcommands.h"
#include "storages/thumb/thumbinfo.h"
#include "storages/zandoril.h"
#include "storages/zandorilnet.h"
#include "types/extlinkresouce.h"
#include "types/usbinfo.h"
#include "types/zrfileinfo.h"
#include "types/zrfolderinfo.h"
#include "utils/common.h"
#include "utils/executer.h"

#include "protocols/addtosafetyboxresp.h"
#include "protocols/btgettasklistresp.h"
#include "protocols/btgettaskorderinforesp.h"
#include "protocols/btgettorrentdetailsresp.h"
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
#include "protocols/dirpathresp.h"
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
#include "protocols/getusersharefileresp.h"
#include "protocols/getusersharefilesfordirresp.h"
#include "protocols/modifydirresp.h"
#include "protocols/modifyfileresp.h"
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
#include "utils/ownthread.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <functional>
#include <memory>

// A forward declaration is enough because this header holds the gate through a shared_ptr, which
// fixes its deleter where the object is created. Code that creates a gate or calls into it needs
// the full definition.
class JobGate;
class QVDownloadManager;

// The device file service of a session: every device command of the file,
// label, recycle-bin, safe-box, external-storage, share, share-link,
// public-group, copy-task and download-task pages.
//
// Each command has a request method (called on the requester's thread with its
// own handle), a request signal s<Stem>, a slot o<Stem> on this
// service's thread that hands a job to the worker pool, and a result signal
// r<Stem> emitted from the pool thread with the handle first. Every job emits
// exactly one result, unless the service is going away or the requester has
// retired the handle (see ZrHandles), in which case the result is dropped.
class ZandorilDevice : public ZandorilNet, public Executer {
    Q_OBJECT
    Q_PROPERTY(int selected READ selected WRITE setselected NOTIFY selectedChanged)
public:
    // The object can be built without a session or download manager; both arrive later through
    // init. Since moc requires the QObject base to be listed first, ZandorilNet has to stay ahead
    // of Executer in the base list.
    explicit ZandorilDevice(QObject* parent = nullptr);
    // The service thread has to end before any member goes, because slots running on it use those
    // members. See m_thread for why the member order alone would not ensure this.
    ~ZandorilDevice() override;

    // Takes the two collaborators the service works with and connects the request signals to their
    // slots. Until that has happened a request signal has no receiver here, so no job starts and
    // no result comes. Check the returned bool before sending requests.
    bool init(Zandoril* session, QVDownloadManager* downloads);
    // Undoes init: answers no request afterwards. Waits for running jobs.
    void reset();

    // Serial number of the first disk of the last successful disk list; empty
    // before one.
    Q_INVOKABLE QString diskNo();
    // Returns the list by value, so the caller keeps a snapshot that a later disk list does not
    // change under it. It cannot be const as it stands if it takes m_diskLock, because that mutex
    // is not mutable.
    QList<DiskInfo> disks();

    // Reads the plain int without a lock, so it suits the thread that also writes it through
    // setselected. It returns -1 until a value has been set.
    int selected() const { return m_selected; }
    // The WRITE side of the selected property, so QML assignments and C++ calls come through the
    // same virtual method. Bindings on the property refresh when selectedChanged is emitted, so an
    // override has to keep that signal going or they go stale.
    virtual void setselected(int selected);

    // Notifications and session facts for the models; defaults without a session.
    void showLoading();
    void cancelLading();
    void notifyStatus(int code, QString message, ToastLevel level);
    // This and the two getters after it return values, not references into the session, so what a
    // caller holds stays valid after the session changes or goes. It also stays as it was, so ask
    // again after a change of user or device.
    UserInfo getCurUserInfo();
    DeviceInfo getCurDeviceInfo();
    int getCurrentDeviceType();

    // Jobs under way on the pool (a test's way to know every answer is in).
    int runningJobs() const;

    // Seam for tests: the pause between wake-up retries (see ZandorilNet).
    using ZandorilNet::setWakeupWaitMs;
    // Seam for tests: how long a delete waits for its answer, in seconds, and
    // how many of its entries add one second to that (0 or less: the named ones).
    static void setDeleteBound(int seconds, int entriesPerSecond);
    // How long a delete of entries waits for its answer: the device takes
    // longer over more entries, and one request may carry thousands.
    static int deleteBound(int entries);

    // ---- browsing, listing and search ----
    virtual bool getDisklist(ZR_HANDLE handle);
    // The bool of a request method cannot be the device's verdict, because the command has not run
    // yet when the method returns. Success or failure of the command itself is read from the
    // response object on the result signal.
    virtual bool getSambDisks(ZR_HANDLE handle);
    virtual bool getOutsideDir(ZR_HANDLE handle, QString pathName);
    // Returns nothing, unlike the listing requests around it, so the caller gets no immediate sign
    // of whether the request went out. Code that shows a busy state should not count on a return
    // value to clear it.
    virtual void getExternalDevice(ZR_HANDLE handle);
    // The result carries type and pathName back, but not the page. A model that pages through a
    // folder can tell a late answer for another folder from the current one, while it must track
    // by itself which page it asked for.
    virtual bool getExternalPath(ZR_HANDLE handle, Common::ExternalType type, QString pathName, qint64 pageNo,
                                 qint64 pageCount);
    // One command path serves normal, safe-box and samba files, chosen by the two flags. Both are
    // plain bools at the end of the list, so swapping them compiles without a warning. The result
    // carries neither flag back, nor the file id.
    virtual bool getFileDirPath(ZR_HANDLE handle, QString diskSerial, qint64 fileId, bool isSafeBox, bool samba);
    virtual bool getSambDirPath(ZR_HANDLE handle, QString pathName);
    // rFilelist returns only the handle and the response, none of the arguments. A model that
    // switches folders while a request is under way cannot tell the old answer by the signal's
    // arguments, so it needs a new handle or its own record of what it last asked.
    virtual bool getFilelist(ZR_HANDLE handle, QString diskNo, qint64 fileId, qint64 pageNo, qint64 pageCount,
                             bool isSort, int condition);
    // keyword and isSafeBox come back with the result, so a receiver can drop the answer to an
    // earlier keyword while the user is still typing. diskNo and dirId do not come back, so the
    // same keyword searched in two folders looks alike in the signal.
    virtual bool searchFilelist(ZR_HANDLE handle, QString diskNo, qint64 dirId, QString keyword, bool isSafeBox,
                                qint64 pageNo, qint64 pageCount);
    // The result does not name fileType, whereas rSearchMediaFilelist does. A model that shows
    // several media types has to keep them apart by handle or by the response's content.
    virtual bool getMediaFilelist(ZR_HANDLE handle, Common::FileType fileType, qint64 pageNo, qint64 pageCount,
                                  int dateType, bool isSort);
    // Both fileType and keyword return with the result, so an answer can be matched on the pair of
    // them.
    virtual bool searchMediaFilelist(ZR_HANDLE handle, Common::FileType fileType, QString keyword, qint64 pageNo,
                                     qint64 pageCount);
    // Answers with SearchDirPathResp, the same response type as the document and safe-box
    // searches, so one reader can serve the three even though each has its own result signal.
    virtual bool searchCollectFilelist(ZR_HANDLE handle, QString keyword, qint64 pageNo, qint64 pageCount);
    // docType comes back with the result, which lets one receiver fill several document lists from
    // the same signal.
    virtual bool getDocFilelist(ZR_HANDLE handle, Common::DocType docType, qint64 pageNo, qint64 pageCount,
                                int dateType, bool isSort);
    // Takes no docType, unlike getDocFilelist, so the search cannot be narrowed to the type on
    // show through this call. The result names the keyword alone.
    virtual bool searchDocFilelist(ZR_HANDLE handle, QString keyword, qint64 pageNo, qint64 pageCount);

    // ---- file operations ----
    virtual void fileCopy(ZR_HANDLE handle, int mType, const ZrFolderInfo& fInfo, int groupId,
                          const QMap<int, qint64>& fileIds, const QStringList& fileNames);
    // Containers are taken by const reference here and by value in the request signal. The copy
    // matters: a queued signal is handled after this call has returned, when the caller's own map
    // may already be changed or destroyed.
    virtual void fileMove(ZR_HANDLE handle, const ZrFolderInfo& fInfo, const QMap<int, qint64>& fileIds);
    // Overlaps with newFolder, and both answer with CreateDirResp, but on different signals. This
    // one describes the place by a ZrFolderInfo and its result carries nothing of the request, so
    // connect to rCreateFolder and not to rNewFolder.
    virtual void createFolder(ZR_HANDLE handle, const ZrFolderInfo& fInfo, const QString& dirName);
    // Directories and files are renamed through separate requests with separate response types.
    // The id alone does not say which one applies, so the caller has to know what it points at
    // before choosing between this and fileRename.
    virtual bool dirRename(ZR_HANDLE handle, qint64 fileId, const QString& newName, bool isSafeBox);
    // fileId, newName and isSafeBox return with the result, so a model can update its row without
    // listing the folder again. Check the response first, since the new name is carried as an
    // argument of its own, beside the verdict.
    virtual bool fileRename(ZR_HANDLE handle, qint64 fileId, const QString& newName, bool isSafeBox);
    // The place is given by disk and parent id. The result brings back parentId, dirName and
    // isSafeBox but not diskNo, so a model that shows several disks must remember which one it
    // asked for.
    virtual bool newFolder(ZR_HANDLE handle, const QString& diskNo, qint64 parentId, const QString& dirName,
                           bool isSafeBox);
    // In these maps the qint64 value has room for a file id, while the key is a plain int. The
    // whole map comes back with the result, so the receiver can use the same keys to find its own
    // entries again. The wait for the answer grows with the number of entries; see deleteBound.
    virtual bool fileDelete(ZR_HANDLE handle, const QMap<int, qint64>& fileIds, bool isForce);
    // One request both sets and clears the mark, depending on isCollect. The flag returns with the
    // result, so a receiver knows which of the two states to show without keeping it aside.
    virtual bool fileCollect(ZR_HANDLE handle, const QMap<int, qint64>& fileIds, bool isCollect);

    // ---- recycle bin and labels ----
    virtual bool getRecycleFilelist(ZR_HANDLE handle, qint64 pageNo, qint64 pageCount);
    // Sends no ids and concerns the bin as a whole. To remove chosen entries use
    // recycleDeleteFile; mixing them up cannot be caught by the response, which only reports how
    // the request went.
    virtual bool recycleClear(ZR_HANDLE handle);
    virtual bool recycleRestoreFile(ZR_HANDLE handle, const QMap<int, qint64>& fileIds);
    virtual bool recycleDeleteFile(ZR_HANDLE handle, const QMap<int, qint64>& fileIds);
    virtual bool getLabellist(ZR_HANDLE handle, qint64 pageNo, qint64 pageCount);
    virtual bool getLabelFilelist(ZR_HANDLE handle, qint64 labelId, qint64 pageNo, qint64 pageCount);
    // Adds a directory to getLabelFilelist and, unlike it, gets all of its arguments back with the
    // result, paging included. That makes it possible to place each page of a nested folder
    // correctly even when several requests are under way.
    virtual bool getLabelFilelist2(ZR_HANDLE handle, qint64 labelId, qint64 dirId, qint64 pageNo, qint64 pageCount);
    virtual bool searchLabellist(ZR_HANDLE handle, QString keyword, qint64 pageNo, qint64 pageCount);
    // Both the label and the keyword return with the result, so answers for another label or an
    // older keyword can be told apart.
    virtual bool searchLabelFilelist(ZR_HANDLE handle, qint64 labelId, QString keyword, qint64 pageNo,
                                     qint64 pageCount);
    virtual bool labelCreate(ZR_HANDLE handle, QString name);
    virtual bool labelRename(ZR_HANDLE handle, qint64 labelId, QString name);
    // Label ids are the 64-bit values of the map here, whereas labelRelate takes them as a list of
    // int. Converting between the two needs a conscious narrowing, not a copy of the container.
    virtual bool labelDelete(ZR_HANDLE handle, const QMap<int, qint64>& labelIds);
    // Relates many files to many labels in one request. The label ids are 32-bit here although the
    // rest of the label requests use qint64, so an id above 2147483647 does not fit and has to be
    // ruled out before the call.
    virtual bool labelRelate(ZR_HANDLE handle, const QMap<int, qint64>& fileIds, const QList<int>& labelIds);
    // The reverse of labelRelate, but for one label at a time. To take several labels off the same
    // files the caller sends one request for each and gets one result for each.
    virtual bool delLabelRelate(ZR_HANDLE handle, const QMap<int, qint64>& fileIds, qint64 labelId);

    // The small thumbnail of a device file through the session's cache: its file
    // URL, or the placeholder of the media type while it is fetched.
    virtual QUrl getThumb(Common::MediaType mediaType, qint64 fileId, const QString& owner, const QString& fileMd5,
                          int fileCatetory);

    // ---- external storage ----
    virtual bool sambCopyToDisk(ZR_HANDLE handle, qint64 saveDirId, QString diskSerial, QList<QString> fileNames);
    // External files are named by strings, since they are addressed by name and not by a file id,
    // while the target folder is a 64-bit id on the disk given by diskSerial. Compare
    // diskCopyToUsb, where the two sides are the other way round.
    virtual bool usbCopyToDisk(ZR_HANDLE handle, qint64 saveDirId, QString diskSerial, QList<QString> fileNames);
    virtual bool usbDelteFile(ZR_HANDLE handle, QList<QString> fileNames);
    // The sources are device file ids and the target is a path string. No disk serial is passed,
    // in contrast to diskCopyToSamb.
    virtual bool diskCopyToUsb(ZR_HANDLE handle, QString path, const QMap<int, qint64>& ids);
    // diskSerial and path are neighbouring QStrings, so a swapped pair compiles and shows up only
    // in the device's answer.
    virtual bool diskCopyToSamb(ZR_HANDLE handle, QString diskSerial, QString path, const QMap<int, qint64>& ids);
    // The order is disk first and folder second, the reverse of sambCopyToDisk and usbCopyToDisk.
    // The response is a bare APIBase, with no data type of its own.
    virtual bool copyFilesUserToUser(ZR_HANDLE handle, QString diskSerial, qint64 saveDirId,
                                     const QMap<int, qint64>& ids);

    // ---- safe box ----
    virtual bool fileMoveToSafeBox(ZR_HANDLE handle, const QMap<int, qint64>& fileIds);
    // Differs from fileMoveToSafeBox in naming the disk and the target folder. Both use
    // AddToSafetyBoxResp but answer on separate signals, so a page that uses both methods has to
    // connect to both.
    virtual bool fileMoveToSafeBox2(ZR_HANDLE handle, QString diskNo, const QMap<int, qint64>& fileIds,
                                    qint64 targetFolder);
    // old and pwd are both strings and stand side by side, so keep their order in mind at each
    // call. They travel by value through the request signal and come back on the result signal
    // along with type.
    virtual bool setSafetyBoxPwd(ZR_HANDLE handle, QString old, QString pwd, int type);
    // dirId and diskSerial say where the files go and fileIds which ones leave. All three return
    // with the result, so the receiver can refresh the right folder even if the user has moved on.
    virtual bool removeFromSafetyBox(ZR_HANDLE handle, qint64 dirId, QString diskSerial,
                                     const QMap<int, qint64>& fileIds);
    // Moves a single file, unlike the map-based requests around it. Moving a selection means one
    // request, and so one result, for each file, and some may fail while others succeed.
    virtual bool moveInSafetyBox(ZR_HANDLE handle, qint64 targetId, QString diskSerial, qint64 movieFileId);
    virtual bool checkSafetyBoxPwd(ZR_HANDLE handle, QString pwd);
    virtual bool checkSafetyBox(ZR_HANDLE handle);
    // Each argument, paging included, comes back with the result, so answers to overlapping
    // requests can be sorted out by their arguments as well as by the handle.
    virtual bool getSafetyBoxList(ZR_HANDLE handle, qint64 fileId, int fileType, qint64 pageNo, qint64 pageSize);
    virtual bool getSafetyBoxFileDirPath(ZR_HANDLE handle, qint64 fileId, QString diskSerial, qint64 pageNo,
                                         qint64 pageSize);
    // The result brings back the folder, the disk and the keyword but leaves out the page. A model
    // that loads further pages of a search must keep the page number itself.
    virtual bool searchSafetyBoxFile(ZR_HANDLE handle, qint64 fileId, QString diskSerial, QString keyword,
                                     qint64 pageNo, qint64 pageSize);

    // ---- share links ----
    virtual bool fileCreateExtlink(ZR_HANDLE handle, QString title, QString extractedCode,
                                   const ExtlinkResouces& resources);
    // Paging is given as offset and pageSize here, not as the pageNo and pageCount of the disk
    // listings, so paging code cannot be moved from one kind of list to the other unchecked.
    virtual bool getExtlinkList(ZR_HANDLE handle, int offset, int pageSize, bool isSort, int condition,
                                int queryType);
    // The share is passed as a NetworkShare by value, so the request keeps its own copy until its
    // job runs. Its result signal is shared with getLinkDirPath.
    virtual bool getExterLinkResList(ZR_HANDLE handle, NetworkShare share, int offset, int pageSize, bool isSort,
                                     int condition, QString shareId);
    // Works like getExterLinkResList with a folder id in place of the share id, and answers on
    // that method's signal. If one handle is used for both, the signal's arguments do not show
    // which of the two requests was answered.
    virtual bool getLinkDirPath(ZR_HANDLE handle, NetworkShare share, int offset, int pageSize, bool isSort,
                                int condition, qint64 fileId);
    // Takes a plain list and not the int-keyed map of the file requests, and the result does not
    // return it. A receiver that wants to remove the deleted rows must keep the ids until the
    // answer comes.
    virtual bool delExternalLink(ZR_HANDLE handle, const QList<qint64>& exterLinkIds);

    // ---- download hand-offs (no device command) ----
    virtual bool addDownloadFile(ZR_HANDLE handle, const QString& savePath, const QList<ZrFileInfo>& files);
    // An overload of the method above with the file type added. A subclass that overrides one of
    // the two hides the other unless it adds a using declaration, and taking the address of
    // addDownloadFile needs the overload spelled out.
    virtual bool addDownloadFile(ZR_HANDLE handle, const QString& savePath, const QList<ZrFileInfo>& files,
                                 int fileType);
    // The counterpart for files on external storage, given as USBInfo entries. Its outcome arrives
    // on rAddDownUsbFiles as an int, not as the bool used for device files, so the two results
    // cannot share a receiver without a conversion.
    virtual bool addDownUsbFiles(ZR_HANDLE handle, const QString& savePath, const QList<USBInfo>& files,
                                 Common::ExternalType type);

    // ---- user shares ----
    virtual void getShareFile(ZR_HANDLE handle, int pageNo, int condition, bool isSort);
    // Narrows the listing to one user by accessId. The result does not name that user, so a page
    // that switches between users has to match answers by handle.
    virtual void getUserShareFile(ZR_HANDLE handle, int pageNo, int condition, bool isSort, QString accessId);
    virtual void getShareUserList(ZR_HANDLE handle, int pageNo, int fileType);
    virtual void getUserShareFilesForDir(ZR_HANDLE handle, int pageNo, int pageSize, qint64 fileId);
    virtual void getShareUserAndGroupList(ZR_HANDLE handle);
    // The three share requests that change access report a code and a message in place of a
    // response object, and their results do not carry the file ids. The caller has to remember
    // which files it asked about.
    virtual void shareFileToAll(ZR_HANDLE handle, const QList<qint64>& fileIds);
    // A separate request from shareFileToAll, with the users in accessIds. What an empty list
    // means is not settled by this signature, so decide that before calling.
    virtual void shareFileToUsers(ZR_HANDLE handle, const QList<qint64>& fileIds, const QStringList& accessIds);
    virtual void shareFileToCancel(ZR_HANDLE handle, const QList<qint64>& fileIds);
    // Unlike the searches on disks, labels and the safe box, the result does not return the search
    // text. With answers arriving out of order, the handle is what separates an older search from
    // the current one.
    virtual void findShareFile(ZR_HANDLE handle, QString keyValue, int pageNo);

    // ---- downloads the device runs ----
    virtual void btAddTask(ZR_HANDLE handle, QString resource, qint64 fileId, QString diskSerial, qint64 saveDirId,
                           QString externalPath);
    // One request stands for several task operations, picked by the int operate. Its result is a
    // bare APIBase without operate or downId, so the receiver must know what it had asked for.
    virtual void btOperateTask(ZR_HANDLE handle, int operate, int vType, QString downId, bool isDeleteFile);
    virtual void btGetTaskList(ZR_HANDLE handle, int vType, int pageNo, int pageSize);
    // The result carries no downId of its own. A view that asks about several tasks needs distinct
    // handles or has to read the task from the response.
    virtual void btGetTaskOrderInfo(ZR_HANDLE handle, QString downId);
    // Takes a list of tasks where btOperateTask takes one, and gives a single result for the whole
    // request.
    virtual void btDeleteTask(ZR_HANDLE handle, QStringList downIds, bool isDeleteFile);
    virtual void btGetTorrentDetails(ZR_HANDLE handle, QString downId);

    // ---- public groups ----
    void createPubGroup(ZR_HANDLE handle, QString name, QString diskSerial);
    void modifyPubGroupName(ZR_HANDLE handle, int gId, QString name);
    void delPubGroup(ZR_HANDLE handle, QList<int> gIds);
    // Several members get the same memberAuth in one request. The result returns memberAuth but
    // not the group or the members, so these must be remembered by the caller.
    void editPubGroupMember(ZR_HANDLE handle, int gId, int memberAuth, QStringList accessIds);
    void delPubGroupMember(ZR_HANDLE handle, int gId, QStringList accessIds);
    void exitPubGroup(ZR_HANDLE handle, int gId, QString accessId);
    // The present and the next owner are both QStrings and stand next to each other. Swapping them
    // compiles, so check the order at each call: from first, then to.
    void changePubGroupOwner(ZR_HANDLE handle, int gId, QString fromUser, QString toUser);
    void getPubGroupList(ZR_HANDLE handle, int offset, int pageSize, bool isSort, int condition, int queryType);
    // groupId comes last here but first in the requests that change a group. As all four arguments
    // after the handle are ints, the compiler does not notice a wrong order.
    void getPubGroupMemList(ZR_HANDLE handle, int offset, int pageSize, int type, int groupId);
    // The one public-group request that returns a bool. Its result carries nothing but the
    // response, so neither the folder nor keyValue can be read back from the signal.
    bool getPubFileList(ZR_HANDLE handle, int offset, int pageSize, bool isSort, int condition, int groupId,
                        qint64 fileId, bool isDir, QString keyValue);
    void createPubDir(ZR_HANDLE handle, int groupId, qint64 parentId, QString dirName, QString diskSerial,
                      bool backNewName);
    // Covers directories and files alike, where the personal disk has dirRename and fileRename.
    // The new name returns with the result, the file id does not.
    void modifyPubDirOrFile(ZR_HANDLE handle, int groupId, qint64 fileId, QString newFileName);
    void deletePubDirOrFile(ZR_HANDLE handle, int groupId, QList<qint64> fileIds);
    // The moved ids come back with the result, so the receiver can take those rows out of the old
    // folder. The requests that move files into a group or out to a person do not return theirs.
    void moviePubDirOrFile(ZR_HANDLE handle, int groupId, qint64 targetId, QList<qint64> movieFileIds);
    void movieFileToPub(ZR_HANDLE handle, int groupId, qint64 targetId, int actionType, QList<qint64> movieFileIds);
    // isSamba tells the two kinds of source apart in one request, while copying to the personal
    // disk has a method of its own for each kind.
    void copyPeripheralToPub(ZR_HANDLE handle, int groupId, qint64 saveDirId, QString diskSerial,
                             QStringList fileNames, bool isSamba);
    // Leads from a group to a person's own disk and names no group, only the target folder and
    // disk.
    void movieFileToPerson(ZR_HANDLE handle, qint64 targetId, QString diskSerial, QList<qint64> movieFileIds);
    // The group id is 64-bit here although most group requests take an int. Cutting it to 32 bits
    // would be harmful: 4294967297 would turn into 1 and name a different group. This is the case
    // sendToGroup exists for.
    void createPubDirs(ZR_HANDLE handle, qint64 groupId, qint64 parentId, QString diskSerial,
                       QStringList folderNames);
    // Two ids of the same type name the target: first the folder, then, after the serial, the
    // group. Swapping them compiles. The source group is not passed at all.
    void pubCopyFileToPub(ZR_HANDLE handle, qint64 targetId, QString diskSerial, qint64 targetGroupId,
                          QList<qint64> movieFileIds);
    void getPubGroupDetail(ZR_HANDLE handle, int groupId);

    // ---- copy tasks the device runs ----
    void copyFileLists(ZR_HANDLE handle, int pageNo, int pageSize);
    void cleanCopyFileLists(ZR_HANDLE handle, int operationType);
    void copyFileFailLists(ZR_HANDLE handle, int pageNo, int pageSize);
    // The selected entries return with the result under their original keys, so the receiver can
    // match them to its own list. Its result signal also serves deleteCopyFailLists.
    void retryCopyTask(ZR_HANDLE handle, QMap<int, qint64> selectItems);
    // A receiver of the shared result signal cannot tell a retry from a deletion by the arguments,
    // since both bring a handle, an APIBase and the selection. Use separate handles if the two
    // must be treated differently.
    void deleteCopyFailLists(ZR_HANDLE handle, QMap<int, qint64> selectItems);

signals:
    // Notifies bindings of the selected property. It carries no value, so receivers read
    // selected() again.
    void selectedChanged();
    // Signals the outcome of a download hand-off. There is no request signal or pool job for
    // these, as no device command is involved.
    void rAddDownFiles(ZR_HANDLE handle, bool rs);
    void rAddDownUsbFiles(ZR_HANDLE handle, int rs);

    // Request signals (connected to the o-slots by init).
    void sDisklist(ZR_HANDLE handle);
    // The parameters of these signals are values so that a queued connection can store copies
    // until the slot runs. For the same reason a new parameter type has to be known to Qt's
    // meta-type system, or the queued call cannot be delivered.
    void sSambDisks(ZR_HANDLE handle);
    void sOutsideDir(ZR_HANDLE handle, QString pathName);
    void sGetExternalDevice(ZR_HANDLE handle);
    void sExternalPath(ZR_HANDLE handle, Common::ExternalType type, QString pathName, qint64 pageNo, qint64 pageCount);
    void sFileDirPath(ZR_HANDLE handle, QString diskSerial, qint64 fileId, bool isSafeBox, bool samba);
    void sSambDirPath(ZR_HANDLE handle, QString pathName);
    void sFilelist(ZR_HANDLE handle, QString diskNo, qint64 fileId, qint64 pageNo, qint64 pageCount, bool isSort,
                   int condition);
    void sSearchFilelist(ZR_HANDLE handle, QString diskNo, qint64 dirId, QString keyword, bool isSafeBox,
                         qint64 pageNo, qint64 pageCount);
    void sMediaFilelist(ZR_HANDLE handle, Common::FileType fileType, qint64 pageNo, qint64 pageCount, int dateType,
                        bool isSort);
    void sSearchMediaFilelist(ZR_HANDLE handle, Common::FileType fileType, QString keyword, qint64 pageNo,
                              qint64 pageCount);
    void sSearchCollectFilelist(ZR_HANDLE handle, QString keyword, qint64 pageNo, qint64 pageCount);
    void sDocFilelist(ZR_HANDLE handle, Common::DocType docType, qint64 pageNo, qint64 pageCount, int dateType,
                      bool isSort);
    void sSearchDocFilelist(ZR_HANDLE handle, QString keyword, qint64 pageNo, qint64 pageCount);
    // fInfo, fileIds and fileNames are const references in fileCopy but copies here. Qt containers
    // share their data until one side writes, so passing even a large selection on is cheap.
    void sFileCopy(ZR_HANDLE handle, int mType, ZrFolderInfo fInfo, int groupId, QMap<int, qint64> fileIds,
                   QStringList fileNames);
    void sFileMove(ZR_HANDLE handle, ZrFolderInfo fInfo, QMap<int, qint64> fileIds);
    void sCreateFolder(ZR_HANDLE handle, ZrFolderInfo fInfo, QString dirName);
    void sDirRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool isSafeBox);
    void sFileRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool isSafeBox);
    void sNewFolder(ZR_HANDLE handle, QString diskNo, qint64 parentId, QString dirName, bool isSafeBox);
    void sFileDelete(ZR_HANDLE handle, QMap<int, qint64> fileIds, bool isForce);
    void sFileCollect(ZR_HANDLE handle, QMap<int, qint64> fileIds, bool isCollect);
    void sRecycleFilelist(ZR_HANDLE handle, qint64 pageNo, qint64 pageCount);
    void sRecycleClear(ZR_HANDLE handle);
    void sRecycleRestoreFile(ZR_HANDLE handle, QMap<int, qint64> fileIds);
    void sRecycleDeleteFile(ZR_HANDLE handle, QMap<int, qint64> fileIds);
    void sLabelList(ZR_HANDLE handle, qint64 pageNo, qint64 pageCount);
    void sLabelFilelist(ZR_HANDLE handle, qint64 labelId, qint64 pageNo, qint64 pageCount);
    void sLabelFilelist2(ZR_HANDLE handle, qint64 labelId, qint64 dirId, qint64 pageNo, qint64 pageCount);
    void sSearchLabellist(ZR_HANDLE handle, QString keyword, qint64 pageNo, qint64 pageCount);
    void sSearchLabelFilelist(ZR_HANDLE handle, qint64 labelId, QString keyword, qint64 pageNo, qint64 pageCount);
    void sLabelCreate(ZR_HANDLE handle, QString name);
    void sLabelRename(ZR_HANDLE handle, qint64 labelId, QString name);
    void sLabelDelete(ZR_HANDLE handle, QMap<int, qint64> labelIds);
    void sLabelRelate(ZR_HANDLE handle, QMap<int, qint64> fileIds, QList<int> labelIds);
    void sDelLabelRelate(ZR_HANDLE handle, QMap<int, qint64> fileIds, qint64 labelId);
    void sSambCopyToDisk(ZR_HANDLE handle, qint64 saveDirId, QString diskSerial, QList<QString> fileNames);
    void sUsbCopyToDisk(ZR_HANDLE handle, qint64 saveDirId, QString diskSerial, QList<QString> fileNames);
    void sUsbDelteFile(ZR_HANDLE handle, QList<QString> fileNames);
    void sDiskCopyToUsb(ZR_HANDLE handle, QString path, QMap<int, qint64> ids);
    void sDiskCopyToSamb(ZR_HANDLE handle, QString diskSerial, QString path, QMap<int, qint64> ids);
    void sCopyFilesUserToUser(ZR_HANDLE handle, QString diskSerial, qint64 saveDirId, QMap<int, qint64> ids);
    void sFileMoveToSafeBox(ZR_HANDLE handle, QMap<int, qint64> fileIds);
    void sFileMoveToSafeBox2(ZR_HANDLE handle, QString diskNo, QMap<int, qint64> fileIds, qint64 targetFolder);
    void sSetSafetyBoxPwd(ZR_HANDLE handle, QString old, QString pwd, int type);
    void sRemoveFromSafetyBox(ZR_HANDLE handle, qint64 dirId, QString diskSerial, QMap<int, qint64> fileIds);
    void sMoveInSafetyBox(ZR_HANDLE handle, qint64 targetId, QString diskSerial, qint64 movieFileId);
    void sCheckSafetyBoxPwd(ZR_HANDLE handle, QString pwd);
    void sCheckSafetyBox(ZR_HANDLE handle);
    void sGetSafetyBoxList(ZR_HANDLE handle, qint64 fileId, int fileType, qint64 pageNo, qint64 pageSize);
    void sGetSafetyBoxFileDirPath(ZR_HANDLE handle, qint64 fileId, QString diskSerial, qint64 pageNo,
                                  qint64 pageSize);
    void sSearchSafetyBoxFile(ZR_HANDLE handle, qint64 fileId, QString diskSerial, QString keyword, qint64 pageNo,
                              qint64 pageSize);
    void sFileCreateExtlink(ZR_HANDLE handle, QString title, QString extractedCode, ExtlinkResouces resources);
    void sGetExtlinkList(ZR_HANDLE handle, int offset, int pageSize, bool isSort, int condition, int queryType);
    void sGetExterLinkResList(ZR_HANDLE handle, NetworkShare share, int offset, int pageSize, bool isSort,
                              int condition, QString shareId);
    // Has a slot of its own although its answer shares a signal with the request above.
    void sGetLinkDirPath(ZR_HANDLE handle, NetworkShare share, int offset, int pageSize, bool isSort, int condition,
                         qint64 fileId);
    void sDelExternalLink(ZR_HANDLE handle, QList<qint64> exterLinkIds);
    void sGetShareFile(ZR_HANDLE handle, int pageNo, int condition, bool isSort);
    void sGetUserShareFile(ZR_HANDLE handle, int pageNo, int condition, bool isSort, QString accessId);
    void sGetShareUserList(ZR_HANDLE handle, int pageNo, int fileType);
    void sGetUserShareFilesForDir(ZR_HANDLE handle, int pageNo, int pageSize, qint64 fileId);
    void sGetShareUserAndGroupList(ZR_HANDLE handle);
    void sShareFileToAll(ZR_HANDLE handle, QList<qint64> fileIds);
    void sShareFileToUsers(ZR_HANDLE handle, QList<qint64> fileIds, QStringList accessIds);
    void sShareFileToCancel(ZR_HANDLE handle, QList<qint64> fileIds);
    void sFindShareFile(ZR_HANDLE handle, QString keyValue, int pageNo);
    void sBtAddTask(ZR_HANDLE handle, QString resource, qint64 fileId, QString diskSerial, qint64 saveDirId,
                    QString externalPath);
    void sBtOperateTask(ZR_HANDLE handle, int operate, int vType, QString downId, bool isDeleteFile);
    void sBtGetTaskList(ZR_HANDLE handle, int vType, int pageNo, int pageSize);
    void sBtGetTaskOrderInfo(ZR_HANDLE handle, QString downId);
    void sBtDeleteTask(ZR_HANDLE handle, QStringList downIds, bool isDeleteFile);
    void sBtGetTorrentDetails(ZR_HANDLE handle, QString downId);
    void sCreatePubGroup(ZR_HANDLE handle, QString name, QString diskSerial);
    void sModifyPubGroupName(ZR_HANDLE handle, int gId, QString name);
    void sDelPubGroup(ZR_HANDLE handle, QList<int> gIds);
    void sEditPubGroupMember(ZR_HANDLE handle, int gId, int memberAuth, QStringList accessIds);
    void sDelPubGroupMember(ZR_HANDLE handle, int gId, QStringList accessIds);
    void sExitPubGroup(ZR_HANDLE handle, int gId, QString accessId);
    void sChangePubGroupOwner(ZR_HANDLE handle, int gId, QString fromUser, QString toUser);
    void sGetPubGroupList(ZR_HANDLE handle, int offset, int pageSize, bool isSort, int condition, int queryType);
    void sGetPubGroupMemList(ZR_HANDLE handle, int offset, int pageSize, int type, int groupId);
    void sGetPubFileList(ZR_HANDLE handle, int offset, int pageSize, bool isSort, int condition, int groupId,
                         qint64 fileId, bool isDir, QString keyValue);
    void sCreatePubDir(ZR_HANDLE handle, int groupId, qint64 parentId, QString dirName, QString diskSerial,
                       bool backNewName);
    void sModifyPubDirOrFile(ZR_HANDLE handle, int groupId, qint64 fileId, QString newFileName);
    void sDeletePubDirOrFile(ZR_HANDLE handle, int groupId, QList<qint64> fileIds);
    void sMoviePubDirOrFile(ZR_HANDLE handle, int groupId, qint64 targetId, QList<qint64> movieFileIds);
    void sMovieFileToPub(ZR_HANDLE handle, int groupId, qint64 targetId, int actionType, QList<qint64> movieFileIds);
    void sCopyPeripheralToPub(ZR_HANDLE handle, int groupId, qint64 saveDirId, QString diskSerial,
                              QStringList fileNames, bool isSamba);
    void sMovieFileToPerson(ZR_HANDLE handle, qint64 targetId, QString diskSerial, QList<qint64> movieFileIds);
    void sCreatePubDirs(ZR_HANDLE handle, qint64 groupId, qint64 parentId, QString diskSerial,
                        QStringList folderNames);
    void sPubCopyFileToPub(ZR_HANDLE handle, qint64 targetId, QString diskSerial, qint64 targetGroupId,
                           QList<qint64> movieFileIds);
    void sGetPubGroupDetail(ZR_HANDLE handle, int groupId);
    void sCopyFileLists(ZR_HANDLE handle, int pageNo, int pageSize);
    void sCleanCopyFileLists(ZR_HANDLE handle, int operationType);
    void sCopyFileFailLists(ZR_HANDLE handle, int pageNo, int pageSize);
    void sRetryCopyTask(ZR_HANDLE handle, QMap<int, qint64> selectItems);
    // Has its own slot as well; the two copy-task requests come together again only at the result
    // signal.
    void sDeleteCopyFailLists(ZR_HANDLE handle, QMap<int, qint64> selectItems);

    // Result signals.
    void rDisklist(ZR_HANDLE handle, DiskListResp resp);
    // Result signals are emitted on a pool thread. With the default connection type a receiver
    // object living on another thread gets the call queued on its own thread, but a lambda
    // connected without a context object runs right on the pool thread and must not touch models
    // or widgets.
    void rSambDisks(ZR_HANDLE handle, GetSamDisksResp resp);
    void rOutsideDir(ZR_HANDLE handle, OutsidedirResp resp);
    void rGetExternalDevice(ZR_HANDLE handle, GetExternalDeviceResp resp);
    void rExternalPath(ZR_HANDLE handle, Common::ExternalType type, QString pathName, GetExternalFileResp resp);
    void rFileDirPath(ZR_HANDLE handle, FileDirPathResp resp);
    void rSambDirPath(ZR_HANDLE handle, SambaDirPathResp resp);
    // A signal has no addressee, so every connected receiver gets each result. A receiver has to
    // compare the handle with its own first and ignore the rest, or it will fill itself with
    // another page's answer.
    void rFilelist(ZR_HANDLE handle, DirPathResp resp);
    void rSearchFilelist(ZR_HANDLE handle, QString keyword, bool isSafeBox, DirPathResp resp);
    void rMediaFilelist(ZR_HANDLE handle, GetMediaFileGroupResp resp);
    void rSearchMediaFilelist(ZR_HANDLE handle, Common::FileType fileType, QString keyword, FindFileForTypeResp resp);
    void rSearchCollectFilelist(ZR_HANDLE handle, QString keyword, SearchDirPathResp resp);
    void rDocFilelist(ZR_HANDLE handle, Common::DocType docType, GetDocForTypeResp resp);
    void rSearchDocFilelist(ZR_HANDLE handle, QString keyword, SearchDirPathResp resp);
    void rFileCopy(ZR_HANDLE handle, APIBase resp);
    // The ids stand after the response here, whereas most other results put the request's
    // arguments first and the response last. Mind the order when writing a slot for it.
    void rFileMove(ZR_HANDLE handle, APIBase resp, QMap<int, qint64> fileIds);
    void rCreateFolder(ZR_HANDLE handle, CreateDirResp dataResp);
    void rDirRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool isSafeBox, ModifyDirResp resp);
    void rFileRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool isSafeBox, ModifyFileResp resp);
    void rNewFolder(ZR_HANDLE handle, qint64 parentId, QString dirName, bool isSafeBox, CreateDirResp resp);
    // Brings back the requested ids, not a list of the deleted ones. Read the response before
    // dropping rows from a model.
    void rFileDelete(ZR_HANDLE handle, QMap<int, qint64> fileIds, DeleteDirOrFileResp resp);
    // A request sent in several batches (or item by item) has had one more
    // taken, and more are to go: done of the asked items so far.
    void rBatchTaken(ZR_HANDLE handle, int done, int asked);
    void rFileCollect(ZR_HANDLE handle, QMap<int, qint64> fileIds, bool isCollect, MyLoveResp resp);
    void rRecycleFilelist(ZR_HANDLE handle, GetRecycleListResp resp);
    void rRecycleClear(ZR_HANDLE handle, RecycleClearResp resp);
    void rRecycleRestoreFile(ZR_HANDLE handle, QMap<int, qint64> fileIds, RecycleRestoreResp resp);
    void rRecycleDeleteFile(ZR_HANDLE handle, QMap<int, qint64> fileIds, RecycleDeleteFileResp resp);
    void rLabelList(ZR_HANDLE handle, GetLabelListResp resp);
    void rLabelFilelist(ZR_HANDLE handle, qint64 labelId, GetLabelFileListResp resp);
    void rLabelFilelist2(ZR_HANDLE handle, qint64 labelId, qint64 dirId, qint64 pageNo, qint64 pageCount,
                         GetLabelFileListResp resp);
    void rSearchLabellist(ZR_HANDLE handle, QString keyword, FindLabelResp resp);
    void rSearchLabelFilelist(ZR_HANDLE handle, qint64 labelId, QString keyword, FindLabelFileResp resp);
    void rLabelCreate(ZR_HANDLE handle, QString name, CreateLabelResp resp);
    void rLabelRename(ZR_HANDLE handle, qint64 labelId, QString name, UpdateLabelResp resp);
    void rLabelDelete(ZR_HANDLE handle, QMap<int, qint64> labelIds, DeleteLabelResp resp);
    void rLabelRelate(ZR_HANDLE handle, QMap<int, qint64> fileIds, QList<int> labelIds, RelateLabelResp resp);
    void rDelLabelRelate(ZR_HANDLE handle, QMap<int, qint64> fileIds, qint64 labelId, DelRelateLabelResp resp);
    void rSambCopyToDisk(ZR_HANDLE handle, qint64 saveDirId, QString diskSerial, QList<QString> fileNames,
                         CopySambToDeviceResp resp);
    void rUsbCopyToDisk(ZR_HANDLE handle, qint64 saveDirId, QString diskSerial, QList<QString> fileNames,
                        CopyUsbToDeviceResp resp);
    void rUsbDelteFile(ZR_HANDLE handle, QList<QString> fileNames, UsbDeleteFileResp resp);
    void rDiskCopyToUsb(ZR_HANDLE handle, QString path, QMap<int, qint64> ids, CopyToPeripheralResp resp);
    void rDiskCopyToSamb(ZR_HANDLE handle, QString diskSerial, QString path, QMap<int, qint64> ids,
                         CopyToSambResp resp);
    void rCopyFilesUserToUser(ZR_HANDLE handle, QString diskSerial, qint64 saveDirId, QMap<int, qint64> ids,
                              APIBase resp);
    void rFileMoveToSafeBox(ZR_HANDLE handle, QMap<int, qint64> fileIds, AddToSafetyBoxResp resp);
    void rFileMoveToSafeBox2(ZR_HANDLE handle, QString diskNo, QMap<int, qint64> fileIds, qint64 targetFolder,
                             AddToSafetyBoxResp resp);
    // Gives back the values of the request so that the receiver need not keep them in the
    // meantime. Since the signal reaches each connected receiver, filter on the handle before
    // using them.
    void rSetSafetyBoxPwd(ZR_HANDLE handle, QString old, QString pwd, int type, SetSafetyBoxPwdResp resp);
    void rRemoveFromSafetyBox(ZR_HANDLE handle, qint64 dirId, QString diskSerial, QMap<int, qint64> fileIds,
                              RemoveFromSafetyBoxResp resp);
    void rMoveInSafetyBox(ZR_HANDLE handle, qint64 targetId, QString diskSerial, qint64 movieFileId,
                          MoveInSafetyBoxResp resp);
    // Returns the password that was checked, so the receiver can go on with exactly that value
    // even if the input field has changed since.
    void rCheckSafetyBoxPwd(ZR_HANDLE handle, QString pwd, CheckSafetyBoxPwdResp resp);
    void rCheckSafetyBox(ZR_HANDLE handle, CheckSafetyBoxResp resp);
    void rGetSafetyBoxList(ZR_HANDLE handle, qint64 fileId, int fileType, qint64 pageNo, qint64 pageSize,
                           GetSafetyBoxListResp resp);
    void rGetSafetyBoxFileDirPath(ZR_HANDLE handle, qint64 fileId, QString diskSerial, qint64 pageNo,
                                  qint64 pageSize, GetSafetyBoxFileDirPathResp resp);
    void rSearchSafetyBoxFile(ZR_HANDLE handle, qint64 fileId, QString diskSerial, QString keyword,
                              SearchDirPathResp resp);
    void rFileCreateExtlink(ZR_HANDLE handle, CreateExternalLinkResp resp);
    void rGetExtlinkList(ZR_HANDLE handle, GetExternalLinkListResp resp);
    // Serves both the resources of a link and the contents of a folder inside it, with the same
    // response type. Receivers must not take an answer for the top level just because it arrives
    // here.
    void rGetExterLinkResList(ZR_HANDLE handle, GetExterLinkResListResp resp);
    // Declared and never emitted: folder contents of a link arrive on rGetExterLinkResList.
    void rGetLinkDirPath(ZR_HANDLE handle, GetExterLinkResListResp resp);
    void rDelExternalLink(ZR_HANDLE handle, DelExternalLinkResp resp);
    void rGetShareFile(ZR_HANDLE handle, GetShareFileResp resp);
    void rGetUserShareFile(ZR_HANDLE handle, GetUserShareFileResp resp);
    void rGetShareUserList(ZR_HANDLE handle, GetShareUserListResp resp);
    void rGetUserShareFilesForDir(ZR_HANDLE handle, GetUserShareFilesForDirResp resp);
    void rGetShareUserAndGroupList(ZR_HANDLE handle, GetShareUserAndGroupListResp resp);
    // These three results have no response object: the code and the message are all the receiver
    // learns.
    void rShareFileToAll(ZR_HANDLE handle, int code, QString message);
    void rShareFileToUsers(ZR_HANDLE handle, int code, QString message);
    void rShareFileToCancel(ZR_HANDLE handle, int code, QString message);
    void rFindShareFile(ZR_HANDLE handle, FindShareFileResp resp);
    void rBtAddTask(ZR_HANDLE handle, APIBase resp);
    void rBtOperateTask(ZR_HANDLE handle, APIBase resp);
    void rBtGetTaskList(ZR_HANDLE handle, BTGetTaskListResp resp);
    void rBtGetTaskOrderInfo(ZR_HANDLE handle, BTGetTaskOrderInfoResp resp);
    void rBtDeleteTask(ZR_HANDLE handle, APIBase resp);
    void rBtGetTorrentDetails(ZR_HANDLE handle, BTGetTorrentDetailsResp resp);
    void rCreatePubGroup(ZR_HANDLE handle, CreatePubGroupResp respData);
    // The name follows the response, as with the other group results that return an argument. The
    // group id is not included.
    void rModifyPubGroupName(ZR_HANDLE handle, APIBase respData, QString name);
    void rDelPubGroup(ZR_HANDLE handle, APIBase respData);
    void rEditPubGroupMember(ZR_HANDLE handle, APIBase respData, int memberAuth);
    void rDelPubGroupMember(ZR_HANDLE handle, APIBase respData);
    void rExitPubGroup(ZR_HANDLE handle, APIBase respData);
    void rChangePubGroupOwner(ZR_HANDLE handle, APIBase respData);
    void rGetPubGroupList(ZR_HANDLE handle, GetPubGroupListResp respData);
    void rGetPubGroupMemList(ZR_HANDLE handle, GetPubGroupMemListResp respData);
    void rGetPubFileList(ZR_HANDLE handle, GetPubFileListResp respData);
    void rCreatePubDir(ZR_HANDLE handle, CreatePubDirResp respData);
    void rModifyPubDirOrFile(ZR_HANDLE handle, APIBase respData, QString newFileName);
    void rDeletePubDirOrFile(ZR_HANDLE handle, APIBase respData);
    void rMoviePubDirOrFile(ZR_HANDLE handle, APIBase respData, QList<qint64> rmFileIds);
    void rMovieFileToPub(ZR_HANDLE handle, APIBase respData);
    void rCopyPeripheralToPub(ZR_HANDLE handle, APIBase respData);
    void rMovieFileToPerson(ZR_HANDLE handle, APIBase respData);
    void rCreatePubDirs(ZR_HANDLE handle, CreatePubDirsResp respData);
    void rPubCopyFileToPub(ZR_HANDLE handle, APIBase respData);
    void rGetPubGroupDetail(ZR_HANDLE handle, GetPubGroupDetailResp respData);
    void rCopyFileLists(ZR_HANDLE handle, CopyFileListsResp respData);
    void rCleanCopyFileLists(ZR_HANDLE handle, APIBase respData);
    void rCopyFileFailLists(ZR_HANDLE handle, CopyFileFailListsResp respData);
    // Emitted for retried and for deleted entries alike. Removing rows or showing a retry as
    // started on this signal alone would mix up the two.
    void rRetryCopyTask(ZR_HANDLE handle, APIBase respData, QMap<int, qint64> selectItems);
    // Declared and never emitted: the answer to deleteCopyFailLists arrives on rRetryCopyTask.
    void rDeleteCopyFailLists(ZR_HANDLE handle, APIBase respData, QMap<int, qint64> selectItems);

public slots:
    // Exists for the thumbnail look-up's sake; nothing is connected to it.
    void oFinished(ZR_HANDLE handle, ThumbInfo info, int code, QString message);

private slots:
    // Its parameters match those of rAddDownFiles, so the two can be connected directly. The
    // r-prefix marks the signal that goes out, the o-prefix the slot in here.
    void oAddDownFiles(ZR_HANDLE handle, bool rs);
    void oAddDownUsbFiles(ZR_HANDLE handle, int rs);

    // These slots are private because wire connects them from inside the class. Each parameter
    // list has to match its request signal; with connections by function pointer a mismatch fails
    // to compile, while an added parameter must be carried through the method, the signal, the
    // slot and often the result.
    void oDisklist(ZR_HANDLE handle);
    void oSambDisks(ZR_HANDLE handle);
    void oOutsideDir(ZR_HANDLE handle, QString pathName);
    void oGetExternalDevice(ZR_HANDLE handle);
    void oExternalPath(ZR_HANDLE handle, Common::ExternalType type, QString pathName, qint64 pageNo, qint64 pageCount);
    void oFileDirPath(ZR_HANDLE handle, QString diskSerial, qint64 fileId, bool isSafeBox, bool samba);
    void oSambDirPath(ZR_HANDLE handle, QString pathName);
    // Runs on the service's thread, which is shared by all requests. A slot should therefore only
    // start a job: waiting for the device here would hold back each request queued behind it.
    void oFilelist(ZR_HANDLE handle, QString diskNo, qint64 fileId, qint64 pageNo, qint64 pageCount, bool isSort,
                   int condition);
    void oSearchFilelist(ZR_HANDLE handle, QString diskNo, qint64 dirId, QString keyword, bool isSafeBox,
                         qint64 pageNo, qint64 pageCount);
    void oMediaFilelist(ZR_HANDLE handle, Common::FileType fileType, qint64 pageNo, qint64 pageCount, int dateType,
                        bool isSort);
    void oSearchMediaFilelist(ZR_HANDLE handle, Common::FileType fileType, QString keyword, qint64 pageNo,
                              qint64 pageCount);
    void oSearchCollectFilelist(ZR_HANDLE handle, QString keyword, qint64 pageNo, qint64 pageCount);
    void oDocFilelist(ZR_HANDLE handle, Common::DocType docType, qint64 pageNo, qint64 pageCount, int dateType,
                      bool isSort);
    void oSearchDocFilelist(ZR_HANDLE handle, QString keyword, qint64 pageNo, qint64 pageCount);
    void oFileCopy(ZR_HANDLE handle, int mType, ZrFolderInfo fInfo, int groupId, QMap<int, qint64> fileIds,
                   QStringList fileNames);
    void oFileMove(ZR_HANDLE handle, ZrFolderInfo fInfo, QMap<int, qint64> fileIds);
    void oCreateFolder(ZR_HANDLE handle, ZrFolderInfo fInfo, QString dirName);
    void oDirRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool isSafeBox);
    void oFileRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool isSafeBox);
    void oNewFolder(ZR_HANDLE handle, QString diskNo, qint64 parentId, QString dirName, bool isSafeBox);
    // The ids arrive as the slot's own copy, and the job needs a copy as well, because it outlives
    // the slot call. Capturing them by reference would leave the job with a dangling map.
    void oFileDelete(ZR_HANDLE handle, QMap<int, qint64> fileIds, bool isForce);
    void oFileCollect(ZR_HANDLE handle, QMap<int, qint64> fileIds, bool isCollect);
    void oRecycleFilelist(ZR_HANDLE handle, qint64 pageNo, qint64 pageCount);
    void oRecycleClear(ZR_HANDLE handle);
    void oRecycleRestoreFile(ZR_HANDLE handle, QMap<int, qint64> fileIds);
    void oRecycleDeleteFile(ZR_HANDLE handle, QMap<int, qint64> fileIds);
    void oLabelList(ZR_HANDLE handle, qint64 pageNo, qint64 pageCount);
    void oLabelFilelist(ZR_HANDLE handle, qint64 labelId, qint64 pageNo, qint64 pageCount);
    void oLabelFilelist2(ZR_HANDLE handle, qint64 labelId, qint64 dirId, qint64 pageNo, qint64 pageCount);
    void oSearchLabellist(ZR_HANDLE handle, QString keyword, qint64 pageNo, qint64 pageCount);
    void oSearchLabelFilelist(ZR_HANDLE handle, qint64 labelId, QString keyword, qint64 pageNo, qint64 pageCount);
    void oLabelCreate(ZR_HANDLE handle, QString name);
    void oLabelRename(ZR_HANDLE handle, qint64 labelId, QString name);
    void oLabelDelete(ZR_HANDLE handle, QMap<int, qint64> labelIds);
    void oLabelRelate(ZR_HANDLE handle, QMap<int, qint64> fileIds, QList<int> labelIds);
    void oDelLabelRelate(ZR_HANDLE handle, QMap<int, qint64> fileIds, qint64 labelId);
    void oSambCopyToDisk(ZR_HANDLE handle, qint64 saveDirId, QString diskSerial, QList<QString> fileNames);
    void oUsbCopyToDisk(ZR_HANDLE handle, qint64 saveDirId, QString diskSerial, QList<QString> fileNames);
    void oUsbDelteFile(ZR_HANDLE handle, QList<QString> fileNames);
    void oDiskCopyToUsb(ZR_HANDLE handle, QString path, QMap<int, qint64> ids);
    void oDiskCopyToSamb(ZR_HANDLE handle, QString diskSerial, QString path, QMap<int, qint64> ids);
    void oCopyFilesUserToUser(ZR_HANDLE handle, QString diskSerial, qint64 saveDirId, QMap<int, qint64> ids);
    void oFileMoveToSafeBox(ZR_HANDLE handle, QMap<int, qint64> fileIds);
    void oFileMoveToSafeBox2(ZR_HANDLE handle, QString diskNo, QMap<int, qint64> fileIds, qint64 targetFolder);
    void oSetSafetyBoxPwd(ZR_HANDLE handle, QString old, QString pwd, int type);
    void oRemoveFromSafetyBox(ZR_HANDLE handle, qint64 dirId, QString diskSerial, QMap<int, qint64> fileIds);
    void oMoveInSafetyBox(ZR_HANDLE handle, qint64 targetId, QString diskSerial, qint64 movieFileId);
    void oCheckSafetyBoxPwd(ZR_HANDLE handle, QString pwd);
    void oCheckSafetyBox(ZR_HANDLE handle);
    void oGetSafetyBoxList(ZR_HANDLE handle, qint64 fileId, int fileType, qint64 pageNo, qint64 pageSize);
    void oGetSafetyBoxFileDirPath(ZR_HANDLE handle, qint64 fileId, QString diskSerial, qint64 pageNo,
                                  qint64 pageSize);
    void oSearchSafetyBoxFile(ZR_HANDLE handle, qint64 fileId, QString diskSerial, QString keyword, qint64 pageNo,
                              qint64 pageSize);
    void oFileCreateExtlink(ZR_HANDLE handle, QString title, QString extractedCode, ExtlinkResouces resources);
    void oGetExtlinkList(ZR_HANDLE handle, int offset, int pageSize, bool isSort, int condition, int queryType);
    void oGetExterLinkResList(ZR_HANDLE handle, NetworkShare share, int offset, int pageSize, bool isSort,
                              int condition, QString shareId);
    // Must answer through rGetExterLinkResList to keep existing receivers working, as that is
    // where folder contents are expected.
    void oGetLinkDirPath(ZR_HANDLE handle, NetworkShare share, int offset, int pageSize, bool isSort, int condition,
                         qint64 fileId);
    void oDelExternalLink(ZR_HANDLE handle, QList<qint64> exterLinkIds);
    void oGetShareFile(ZR_HANDLE handle, int pageNo, int condition, bool isSort);
    void oGetUserShareFile(ZR_HANDLE handle, int pageNo, int condition, bool isSort, QString accessId);
    void oGetShareUserList(ZR_HANDLE handle, int pageNo, int fileType);
    void oGetUserShareFilesForDir(ZR_HANDLE handle, int pageNo, int pageSize, qint64 fileId);
    void oGetShareUserAndGroupList(ZR_HANDLE handle);
    void oShareFileToAll(ZR_HANDLE handle, QList<qint64> fileIds);
    void oShareFileToUsers(ZR_HANDLE handle, QList<qint64> fileIds, QStringList accessIds);
    void oShareFileToCancel(ZR_HANDLE handle, QList<qint64> fileIds);
    void oFindShareFile(ZR_HANDLE handle, QString keyValue, int pageNo);
    void oBtAddTask(ZR_HANDLE handle, QString resource, qint64 fileId, QString diskSerial, qint64 saveDirId,
                    QString externalPath);
    void oBtOperateTask(ZR_HANDLE handle, int operate, int vType, QString downId, bool isDeleteFile);
    void oBtGetTaskList(ZR_HANDLE handle, int vType, int pageNo, int pageSize);
    void oBtGetTaskOrderInfo(ZR_HANDLE handle, QString downId);
    void oBtDeleteTask(ZR_HANDLE handle, QStringList downIds, bool isDeleteFile);
    void oBtGetTorrentDetails(ZR_HANDLE handle, QString downId);
    void oCreatePubGroup(ZR_HANDLE handle, QString name, QString diskSerial);
    void oModifyPubGroupName(ZR_HANDLE handle, int gId, QString name);
    void oDelPubGroup(ZR_HANDLE handle, QList<int> gIds);
    void oEditPubGroupMember(ZR_HANDLE handle, int gId, int memberAuth, QStringList accessIds);
    void oDelPubGroupMember(ZR_HANDLE handle, int gId, QStringList accessIds);
    void oExitPubGroup(ZR_HANDLE handle, int gId, QString accessId);
    void oChangePubGroupOwner(ZR_HANDLE handle, int gId, QString fromUser, QString toUser);
    void oGetPubGroupList(ZR_HANDLE handle, int offset, int pageSize, bool isSort, int condition, int queryType);
    void oGetPubGroupMemList(ZR_HANDLE handle, int offset, int pageSize, int type, int groupId);
    void oGetPubFileList(ZR_HANDLE handle, int offset, int pageSize, bool isSort, int condition, int groupId,
                         qint64 fileId, bool isDir, QString keyValue);
    void oCreatePubDir(ZR_HANDLE handle, int groupId, qint64 parentId, QString dirName, QString diskSerial,
                       bool backNewName);
    void oModifyPubDirOrFile(ZR_HANDLE handle, int groupId, qint64 fileId, QString newFileName);
    void oDeletePubDirOrFile(ZR_HANDLE handle, int groupId, QList<qint64> fileIds);
    void oMoviePubDirOrFile(ZR_HANDLE handle, int groupId, qint64 targetId, QList<qint64> movieFileIds);
    void oMovieFileToPub(ZR_HANDLE handle, int groupId, qint64 targetId, int actionType, QList<qint64> movieFileIds);
    void oCopyPeripheralToPub(ZR_HANDLE handle, int groupId, qint64 saveDirId, QString diskSerial,
                              QStringList fileNames, bool isSamba);
    void oMovieFileToPerson(ZR_HANDLE handle, qint64 targetId, QString diskSerial, QList<qint64> movieFileIds);
    // Receives the group id at full width, so the range check still has the original number to
    // look at. Narrowing it to int before that would defeat the check.
    void oCreatePubDirs(ZR_HANDLE handle, qint64 groupId, qint64 parentId, QString diskSerial,
                        QStringList folderNames);
    // Here, too, the target group comes in as qint64 and should stay so until sendToGroup has
    // checked it.
    void oPubCopyFileToPub(ZR_HANDLE handle, qint64 targetId, QString diskSerial, qint64 targetGroupId,
                           QList<qint64> movieFileIds);
    void oGetPubGroupDetail(ZR_HANDLE handle, int groupId);
    void oCopyFileLists(ZR_HANDLE handle, int pageNo, int pageSize);
    void oCleanCopyFileLists(ZR_HANDLE handle, int operationType);
    void oCopyFileFailLists(ZR_HANDLE handle, int pageNo, int pageSize);
    void oRetryCopyTask(ZR_HANDLE handle, QMap<int, qint64> selectItems);
    // Reports on the retry signal and not on the one that bears its name, so changing the emit
    // would silence the receivers that listen there now.
    void oDeleteCopyFailLists(ZR_HANDLE handle, QMap<int, qint64> selectItems);

private:
    // Runs one emit of a job's result, or nothing when the result must be dropped.
    using Deliver = std::function<void(const std::function<void()>&)>;

    // Connects the request signals to the slots. It has to run once for each unwire: connecting a
    // second time without it would call each slot twice, and one request would then send its
    // command twice.
    void wire();
    // Undoes wire, after which an emitted request finds no slot. Jobs already on the pool are not
    // touched by this, so ending the service also takes the gate and a wait for the running jobs.
    void unwire();
    // The online gate of the gated request methods.
    bool gate(const char* method);
    // A request leaves its method: the request signal is emitted. askOnline
    // applies the online gate first.
    bool ask(ZR_HANDLE handle, const std::function<void()>& emitRequest);
    // method is passed on to the online gate and names the calling request method. Use this for
    // requests that make no sense offline, and plain ask for those that must go out regardless.
    bool askOnline(ZR_HANDLE handle, const char* method, const std::function<void()>& emitRequest);

    // The job template: work runs on the pool with a way to deliver its result.
    void job(ZR_HANDLE handle, std::function<void(const Deliver&)> work);
    // Tells rBatchTaken of a batch taken (ok) while more are to go.
    void tellBatchTaken(const Deliver& deliver, ZR_HANDLE h, bool ok, int done, int asked);
    // One command, one answer, one result: the common case.
    template <typename Resp, typename Req, typename Emit>
    void single(ZR_HANDLE handle, const ZrCommand& command, Req request, Emit emitResult, int timeout = 30);
    // The variant of single for a body that is already serialized. Resp appears in no parameter,
    // so the caller has to name it, as in singleBody<APIBase>(...), while Emit is deduced. As with
    // the other templates here, the definition must be visible wherever it is used, which in
    // practice keeps the callers in one source file.
    template <typename Resp, typename Emit>
    void singleBody(ZR_HANDLE handle, const ZrCommand& command, std::string body, Emit emitResult,
                    int timeout = 30);
    // A request with nothing to send: answered as done, the device never asked.
    template <typename Resp, typename Emit>
    void answerUnsent(ZR_HANDLE handle, Emit emitResult);
    // Sends one command from inside a job.
    template <typename Req>
    bool send(const ZrCommand& command, Req& request, APIBase& response, int timeout = 30);
    // Sends one command that names a target group; a group id that does not fit
    // the command's 32-bit field is refused unsent (IdOutOfRange), not cut short.
    template <typename Req>
    bool sendToGroup(const ZrCommand& command, Req& request, qint64 groupId, APIBase& response);
    // Swaps in the list that disks() and diskNo() report. Call it for a successful answer only,
    // since a failed one must leave the former list standing. The order counts, because diskNo()
    // takes the first entry.
    void replaceDisks(const QList<DiskInfo>& disks);

    // A raw pointer handed in through init, null before that. It keeps nothing alive by itself, so
    // the manager has to outlast the time in which downloads can be handed to it.
    QVDownloadManager* m_downloads = nullptr;
    // Shared and not owned outright, so that a job holding its own copy can still consult the gate
    // while this object is being taken down. A plain pointer or reference to a member would dangle
    // at that moment.
    std::shared_ptr<JobGate> m_gate;
    // Members are destroyed in reverse order of declaration, so the disk list, its lock and the
    // connection list below would go before this thread does. Ending it explicitly at the start of
    // the destructor keeps a late slot from using them after they are gone.
    OwnThread m_thread;   // ended first by the destructor
    // Holds the connections made by wire, so that unwire can cut exactly these and leave alone the
    // ones that models have made to the same signals.
    QList<QMetaObject::Connection> m_wiring;
    // Guards m_disks, which is replaced when a disk list arrives and read by callers on other
    // threads. Hold it just long enough to copy or swap the list; emitting a signal under it could
    // lead a directly connected receiver back into disks() and a deadlock, as QMutex is not
    // recursive.
    QMutex m_diskLock;
    // The disks of the last successful list, empty before the first one. Being empty therefore
    // does not prove that the device has no disks.
    QList<DiskInfo> m_disks;
    // Starts at -1, which is no valid list index, so a reader has to check it before using it to
    // look up an entry. It is not covered by m_diskLock.
    int m_selected = -1;
};
