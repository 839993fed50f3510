/*
 * Answers requests for queue pages, finished transfers, failed files and queue states by passing
 * them from the caller's thread to a reader thread through the object's own signals. A public
 * method emits an "s" signal, init() has bound that signal to an "o" slot, and the slot queries
 * the database accessor and emits an "r" signal with the result. Most slots first read the current
 * user and device from the session, so an answer fits the scope at the time the slot runs.
 * Finishes take a second path: a process-wide notice object reaches each bound reader, which
 * passes on those of its own scope.
 */
#include "qvfinishmanager.h"

#include "storages/dbhelp.h"
#include "storages/zandoril.h"
#include "transfertypes.h"
#include "types/deviceinfo.h"

#include <QtCore/QCoreApplication>

namespace {

// Where the queues announce a stored finish to the readers, wherever each
// lives: a reader takes it on its own thread.
class FinishNotices : public QObject {
    Q_OBJECT
signals:
    // Q_OBJECT inside a .cpp needs the .moc include at the end of the file; without it this signal
    // would have no body and linking would fail.
    void stored(QString accessId, QString deviceId);
};

// The static is built on the first call, which C++ makes safe when several threads arrive
// together. The thread that builds it doesn't matter, since Qt chooses delivery by the receiver's
// thread.
FinishNotices& finishNotices()
{
    static FinishNotices notices;
    return notices;
}

} // namespace

// The base gets nullptr because Qt can't move an object with a parent to another thread. m_thread
// is declared last, so the other fields hold their initial values before it is built. The meta
// types are registered here because a queued signal needs its argument types known.
QVFinishManager::QVFinishManager(QObject* parent)
    : QObject(nullptr)
    , m_thread(this, QStringLiteral("QVFinishManager"))
{
    Q_UNUSED(parent)
    registerTransferMetaTypes();
}

QVFinishManager::~QVFinishManager()
{
    // An accessor made here keeps its connection on the reader's thread: it
    // goes there, while the thread still runs, after the last request that
    // could read it.
    m_thread.end([this] {
        // Connections go first and posted calls second; in the other order, a request emitted in
        // between would be posted again and run without an accessor. Requests still waiting are
        // dropped unanswered.
        disconnect(this, nullptr, this, nullptr);
        disconnect(&finishNotices(), nullptr, this, nullptr);
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
        // m_db may point into m_ownDb, so it is cleared before the owner deletes the object. An
        // accessor passed to init() is only forgotten here.
        m_db = nullptr;
        m_ownDb.reset();
    });
}

// Call it once, before the first request: a request emitted earlier reaches no slot, and a second
// call would connect everything twice, so each request would be answered twice.
bool QVFinishManager::init(Zandoril* zr, DBHelp* db)
{
    if (!zr)
        return false;
    m_zr = zr;
    m_db = db;
    if (!m_db) {
        m_ownDb.reset(new DBHelp(nullptr));
        m_db = m_ownDb.get();
    }
    // Sender and receiver are the same object, yet the call is queued when the emitting thread is
    // not the one the object lives on. The session and accessor are set above, so the first slot
    // to run finds them.
    connect(this, &QVFinishManager::sGetTotalNum, this, &QVFinishManager::oGetTotalNum);
    connect(this, &QVFinishManager::sGetFinishFileList, this, &QVFinishManager::oGetFinishFileList);
    connect(this, &QVFinishManager::sDeleteAll, this, &QVFinishManager::oDeleteAll);
    connect(this, &QVFinishManager::sDeleteFinishFiles, this, &QVFinishManager::oDeleteFinishFiles);
    connect(this, &QVFinishManager::sGetUploadFailFiles, this, &QVFinishManager::oGetUploadFailFiles);
    connect(this, &QVFinishManager::sGetDownloadFailFiles, this, &QVFinishManager::oGetDownloadFailFiles);
    connect(this, &QVFinishManager::sUpFileList, this, &QVFinishManager::oUpFileList);
    connect(this, &QVFinishManager::sDownFileList, this, &QVFinishManager::oDownFileList);
    connect(this, &QVFinishManager::sGetUpFileState, this, &QVFinishManager::oGetUpFileState);
    connect(this, &QVFinishManager::sGetDownFileState, this, &QVFinishManager::oGetDownFileState);
    connect(this, &QVFinishManager::sUpFileRows, this, &QVFinishManager::oUpFileRows);
    connect(this, &QVFinishManager::sDownFileRows, this, &QVFinishManager::oDownFileRows);
    connect(this, &QVFinishManager::sFinishFileRows, this, &QVFinishManager::oFinishFileRows);
    connect(this, &QVFinishManager::sUpFileAll, this, &QVFinishManager::oUpFileAll);
    connect(this, &QVFinishManager::sDownFileAll, this, &QVFinishManager::oDownFileAll);
    connect(this, &QVFinishManager::sFinishFileAll, this, &QVFinishManager::oFinishFileAll);
    // Passing this as context runs the lambda on the reader's thread and ends the connection with
    // the object. The scope is compared on delivery, so a notice for a device switched away from
    // meanwhile is dropped.
    connect(&finishNotices(), &FinishNotices::stored, this, [this](const QString& accessId, const QString& deviceId) {
        QString ownAccess, ownDevice;
        scope(ownAccess, ownDevice);
        if (accessId == ownAccess && deviceId == ownDevice)
            emit rFinishAdded();
    });
    return true;
}

QVFinishManager* QVFinishManager::modeExtlink()
{
    m_mode = 1;
    return this;
}

void QVFinishManager::scope(QString& accessId, QString& deviceId) const
{
    const DeviceInfo& device = m_zr->getCurDeviceInfo();
    accessId = device.accessId;
    deviceId = device.deviceId;
}

// The member pointer picks the query and fixes Row, so one body serves uploads, downloads and
// finished rows. Rows are cleared on failure so that a partly filled list is never sent.
template <typename Row>
bool QVFinishManager::readRows(bool (DBHelp::*read)(int, int, const QString&, const QString&, QList<Row>&),
                               int offset, int count, QList<Row>& rows)
{
    QString accessId, deviceId;
    scope(accessId, deviceId);
    if ((m_db->*read)(offset, count, accessId, deviceId, rows))
        return true;
    rows.clear();
    return false;
}

// ---- requests ---------------------------------------------------------------------

void QVFinishManager::getTotalNum() { emit sGetTotalNum(); }
void QVFinishManager::getFinishFileList(int pageIndex, int pageSize) { emit sGetFinishFileList(pageIndex, pageSize); }
void QVFinishManager::deleteAll() { emit sDeleteAll(); }
void QVFinishManager::deleteFinishFiles(QList<FinishFileInfo> listData) { emit sDeleteFinishFiles(listData); }
void QVFinishManager::getUpFileList(int pageIndex, int pageSize) { emit sUpFileList(pageIndex, pageSize); }
void QVFinishManager::getDownFileList(int pageIndex, int pageSize) { emit sDownFileList(pageIndex, pageSize); }
void QVFinishManager::getUpFileState() { emit sGetUpFileState(); }
void QVFinishManager::getDownFileState() { emit sGetDownFileState(); }
void QVFinishManager::getUpFileRows(int offset, int count) { emit sUpFileRows(offset, count); }
void QVFinishManager::getDownFileRows(int offset, int count) { emit sDownFileRows(offset, count); }
void QVFinishManager::getFinishFileRows(int offset, int count) { emit sFinishFileRows(offset, count); }
void QVFinishManager::getUpFileAll(ZR_HANDLE ask) { emit sUpFileAll(ask); }
void QVFinishManager::getDownFileAll(ZR_HANDLE ask) { emit sDownFileAll(ask); }
void QVFinishManager::getFinishFileAll(ZR_HANDLE ask) { emit sFinishFileAll(ask); }

void QVFinishManager::announceFinish(const QString& accessId, const QString& deviceId)
{
    emit finishNotices().stored(accessId, deviceId);
}

void QVFinishManager::getUploadFailFiles(int pageIndex, int pageSize, UploadFileInfo parentInfo)
{
    emit sGetUploadFailFiles(pageIndex, pageSize, parentInfo);
}

void QVFinishManager::getDownloadFailFiles(int pageIndex, int pageSize, DownFileInfo parentInfo)
{
    emit sGetDownloadFailFiles(pageIndex, pageSize, parentInfo);
}

// ---- work on the reader's thread --------------------------------------------------

void QVFinishManager::oGetTotalNum()
{
    QString accessId, deviceId;
    scope(accessId, deviceId);
    int count = 0;
    const bool rs = m_db->getFinishFileTotalNum(accessId, deviceId, count);
    emit rGetTotalNum(rs, count);
}

void QVFinishManager::oGetFinishFileList(int pageIndex, int pageSize)
{
    // Pages count from 1: page 3 of 20 rows gives offset 40, page 1 gives offset 0. Page 0 would
    // give -20.
    oFinishFileRows((pageIndex - 1) * pageSize, pageSize);
}

void QVFinishManager::oFinishFileRows(int offset, int count)
{
    QList<FinishFileInfo> rows;
    const bool rs = readRows(&DBHelp::getFinishFileRows, offset, count, rows);
    emit rGetFinishFileList(rs, rows);
}

void QVFinishManager::oDeleteAll()
{
    QString accessId, deviceId;
    scope(accessId, deviceId);
    emit rDeleteAll(m_db->deleteAllFinishFile(accessId, deviceId));
}

void QVFinishManager::oDeleteFinishFiles(QList<FinishFileInfo> listData)
{
    // No scope is applied here: the rows passed in decide what is deleted, and they are sent back
    // even when the deletion fails.
    emit rDeleteFinishFiles(m_db->deleteFinishFiles(listData), listData);
}

void QVFinishManager::oGetUploadFailFiles(int pageIndex, int pageSize, UploadFileInfo parentInfo)
{
    QList<UploadFileInfo> list;
    const bool rs = m_db->getUploadFailFileList(pageIndex, pageSize, parentInfo, list);
    emit rGetUploadFailFiles(rs, rs ? list : QList<UploadFileInfo>(), parentInfo.fId, pageIndex);
}

void QVFinishManager::oGetDownloadFailFiles(int pageIndex, int pageSize, DownFileInfo parentInfo)
{
    QList<DownFileInfo> list;
    const bool rs = m_db->getDownFailFileList(pageIndex, pageSize, parentInfo, list);
    emit rGetDownloadFailFiles(rs, rs ? list : QList<DownFileInfo>(), parentInfo.fId, pageIndex);
}

void QVFinishManager::oUpFileList(int pageIndex, int pageSize)
{
    oUpFileRows((pageIndex - 1) * pageSize, pageSize);
}

void QVFinishManager::oUpFileRows(int offset, int count)
{
    QList<UploadFileInfo> rows;
    const bool rs = readRows(&DBHelp::getUploadFileRows, offset, count, rows);
    // Each folder row costs one more query, for its count of queued files. After a failed read the
    // list is empty and the loop does nothing.
    for (UploadFileInfo& row : rows) {
        if (row.isFolder)
            row.num = m_db->getUploadSubFileNum(row.fId);
    }
    emit rUpFileList(rs ? 1 : 0, rows);
}

void QVFinishManager::oDownFileList(int pageIndex, int pageSize)
{
    oDownFileRows((pageIndex - 1) * pageSize, pageSize);
}

void QVFinishManager::oDownFileRows(int offset, int count)
{
    QList<DownFileInfo> rows;
    const bool rs = readRows(&DBHelp::getDownFileRows, offset, count, rows);
    for (DownFileInfo& row : rows) {
        if (row.isFolder)
            row.num = m_db->getDownSubFileNum(row.fId);
    }
    emit rDownFileList(rs ? 1 : 0, rows);
}

void QVFinishManager::oGetUpFileState()
{
    QString accessId, deviceId;
    scope(accessId, deviceId);
    int state = 0;
    // A failed read reports 2, whatever the accessor left in state.
    if (!m_db->getUpFileState(accessId, deviceId, state))
        state = 2;
    emit rGetUpFileState(state);
}

void QVFinishManager::oGetDownFileState()
{
    QString accessId, deviceId;
    scope(accessId, deviceId);
    int state = 0;
    if (!m_db->getDownFileState(accessId, deviceId, state))
        state = 2;
    emit rGetDownFileState(state);
}

// "Select all" reads a list to its end.
void QVFinishManager::oUpFileAll(ZR_HANDLE ask)
{
    QList<UploadFileInfo> rows;
    // Offset 0 with count -1 reads the whole list in one call. Unlike the paged read, this one
    // doesn't fill in the folders' counts.
    const bool rs = readRows(&DBHelp::getUploadFileRows, 0, -1, rows);
    emit rUpFileAll(ask, rs, rows);
}

void QVFinishManager::oDownFileAll(ZR_HANDLE ask)
{
    QList<DownFileInfo> rows;
    const bool rs = readRows(&DBHelp::getDownFileRows, 0, -1, rows);
    emit rDownFileAll(ask, rs, rows);
}

void QVFinishManager::oFinishFileAll(ZR_HANDLE ask)
{
    QList<FinishFileInfo> rows;
    const bool rs = readRows(&DBHelp::getFinishFileRows, 0, -1, rows);
    emit rFinishFileAll(ask, rs, rows);
}

#include "qvfinishmanager.moc"
