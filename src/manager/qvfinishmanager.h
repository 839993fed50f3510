#pragma once

#include "models/transfer/downfileinfo.h"
#include "models/transfer/finishfileinfo.h"
#include "models/transfer/uploadfileinfo.h"
#include "utils/ownthread.h"
#include "utils/zrhandles.h"

#include <QtCore/QList>
#include <QtCore/QObject>

#include <atomic>
#include <memory>

class Zandoril;
class DBHelp;

// Answers the database questions of the transfer pages on a thread of its own:
// pages of both queues with their folders' queued counts, each queue's overall
// state, the finished transfers (count, pages, deletion) and the failed files
// of a transferred folder. No network call, no queue row changed. The public
// methods only emit their request; the "o" slot of the same name runs on the
// reader's thread and emits the result, which every bound model receives.
class QVFinishManager : public QObject {
    Q_OBJECT
public:
    // parent is ignored: the object lives on its own thread.
    explicit QVFinishManager(QObject* parent = nullptr);
    ~QVFinishManager() override;

    // False, and nothing bound, without a session. Without an accessor the
    // reader opens its own on the application database.
    bool init(Zandoril* zr, DBHelp* db);
    // Marks the reader of share-link transfers; no operation depends on it.
    QVFinishManager* modeExtlink();
    bool isExtlink() const { return m_mode == 1; }
    bool isDevice() const { return m_mode == 0; }
    bool isExtlinkMode() const { return isExtlink(); }

    void getTotalNum();
    void getFinishFileList(int pageIndex, int pageSize);
    void deleteAll();
    void deleteFinishFiles(QList<FinishFileInfo> listData);
    void getUploadFailFiles(int pageIndex, int pageSize, UploadFileInfo parentInfo);
    void getDownloadFailFiles(int pageIndex, int pageSize, DownFileInfo parentInfo);
    void getUpFileList(int pageIndex, int pageSize);
    void getDownFileList(int pageIndex, int pageSize);
    void getUpFileState();
    void getDownFileState();
    // A list's rows from offset, count of them, answered as its pages are
    // (rUpFileList, rDownFileList, rGetFinishFileList): a list asks from the
    // rows it holds, so that rows gone above do not shift what it reads.
    void getUpFileRows(int offset, int count);
    void getDownFileRows(int offset, int count);
    void getFinishFileRows(int offset, int count);
    // Every task of a queue, or every finished row, in the lists' order and
    // in one statement: what "select all" chooses. ask names the request; the
    // answer carries it back.
    void getUpFileAll(ZR_HANDLE ask);
    void getDownFileAll(ZR_HANDLE ask);
    void getFinishFileAll(ZR_HANDLE ask);

    // A transfer of that user and device finished and its row is stored
    // (called from a queue's thread): every reader of that scope says so to
    // its lists (rFinishAdded), which read themselves again.
    static void announceFinish(const QString& accessId, const QString& deviceId);

signals:
    void sGetTotalNum();
    void sGetFinishFileList(int pageIndex, int pageSize);
    void sDeleteAll();
    void sDeleteFinishFiles(QList<FinishFileInfo> listData);
    void sGetUploadFailFiles(int pageIndex, int pageSize, UploadFileInfo parentInfo);
    void sGetDownloadFailFiles(int pageIndex, int pageSize, DownFileInfo parentInfo);
    void sUpFileList(int pageIndex, int pageSize);
    void sDownFileList(int pageIndex, int pageSize);
    void sGetUpFileState();
    void sGetDownFileState();
    void sUpFileRows(int offset, int count);
    void sDownFileRows(int offset, int count);
    void sFinishFileRows(int offset, int count);
    void sUpFileAll(ZR_HANDLE ask);
    void sDownFileAll(ZR_HANDLE ask);
    void sFinishFileAll(ZR_HANDLE ask);

    void rGetTotalNum(bool rs, int num);
    void rGetFinishFileList(bool rs, QList<FinishFileInfo> listData);
    void rDeleteAll(bool rs);
    // listData: the rows the request named, so that a list removes exactly those.
    void rDeleteFinishFiles(bool rs, QList<FinishFileInfo> listData);
    // parentFId and pageIndex: the folder and page asked for, so that a list
    // takes only the answers to its own requests.
    void rGetUploadFailFiles(bool rs, QList<UploadFileInfo> listData, int parentFId, int pageIndex);
    void rGetDownloadFailFiles(bool rs, QList<DownFileInfo> listData, int parentFId, int pageIndex);
    void rUpFileList(int rs, QList<UploadFileInfo> files);
    void rDownFileList(int rs, QList<DownFileInfo> files);
    void rGetUpFileState(int state);
    void rGetDownFileState(int state);
    void rFinishAdded();
    void rUpFileAll(ZR_HANDLE ask, bool rs, QList<UploadFileInfo> files);
    void rDownFileAll(ZR_HANDLE ask, bool rs, QList<DownFileInfo> files);
    void rFinishFileAll(ZR_HANDLE ask, bool rs, QList<FinishFileInfo> files);

private slots:
    void oGetTotalNum();
    void oGetFinishFileList(int pageIndex, int pageSize);
    void oDeleteAll();
    void oDeleteFinishFiles(QList<FinishFileInfo> listData);
    void oGetUploadFailFiles(int pageIndex, int pageSize, UploadFileInfo parentInfo);
    void oGetDownloadFailFiles(int pageIndex, int pageSize, DownFileInfo parentInfo);
    void oUpFileList(int pageIndex, int pageSize);
    void oDownFileList(int pageIndex, int pageSize);
    void oGetUpFileState();
    void oGetDownFileState();
    void oUpFileRows(int offset, int count);
    void oDownFileRows(int offset, int count);
    void oFinishFileRows(int offset, int count);
    void oUpFileAll(ZR_HANDLE ask);
    void oDownFileAll(ZR_HANDLE ask);
    void oFinishFileAll(ZR_HANDLE ask);

private:
    // The current user and device of the session.
    void scope(QString& accessId, QString& deviceId) const;
    // Rows of a list of the session's scope read by read into rows (none
    // when it failed), from offset, count of them (negative: to the end);
    // whether they were read.
    template <typename Row>
    bool readRows(bool (DBHelp::*read)(int, int, const QString&, const QString&, QList<Row>&), int offset,
                  int count, QList<Row>& rows);

    Zandoril* m_zr = nullptr;
    DBHelp* m_db = nullptr;
    std::unique_ptr<DBHelp> m_ownDb;
    std::atomic<int> m_mode{0};
    OwnThread m_thread;
};
