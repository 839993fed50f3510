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
    void stored(QString accessId, QString deviceId);
};

FinishNotices& finishNotices()
{
    static FinishNotices notices;
    return notices;
}

} // namespace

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
        disconnect(this, nullptr, this, nullptr);
        disconnect(&finishNotices(), nullptr, this, nullptr);
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
        m_db = nullptr;
        m_ownDb.reset();
    });
}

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

// ---- requests ---------------------------------------------------------------------

void QVFinishManager::getTotalNum() { emit sGetTotalNum(); }
void QVFinishManager::getFinishFileList(int pageIndex, int pageSize) { emit sGetFinishFileList(pageIndex, pageSize); }
void QVFinishManager::deleteAll() { emit sDeleteAll(); }
void QVFinishManager::deleteFinishFiles(QList<FinishFileInfo> listData) { emit sDeleteFinishFiles(listData); }
void QVFinishManager::getUpFileList(int pageIndex, int pageSize) { emit sUpFileList(pageIndex, pageSize); }
void QVFinishManager::getDownFileList(int pageIndex, int pageSize) { emit sDownFileList(pageIndex, pageSize); }
void QVFinishManager::getUpFileState() { emit sGetUpFileState(); }
void QVFinishManager::getDownFileState() { emit sGetDownFileState(); }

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
    QString accessId, deviceId;
    scope(accessId, deviceId);
    QList<FinishFileInfo> list;
    const bool rs = m_db->getFinishFileList(pageIndex, pageSize, accessId, deviceId, list);
    emit rGetFinishFileList(rs, rs ? list : QList<FinishFileInfo>());
}

void QVFinishManager::oDeleteAll()
{
    QString accessId, deviceId;
    scope(accessId, deviceId);
    emit rDeleteAll(m_db->deleteAllFinishFile(accessId, deviceId));
}

void QVFinishManager::oDeleteFinishFiles(QList<FinishFileInfo> listData)
{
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
    QString accessId, deviceId;
    scope(accessId, deviceId);
    QList<UploadFileInfo> list;
    const bool rs = m_db->getUploadFileList(pageIndex, pageSize, accessId, deviceId, list);
    if (!rs)
        list.clear();
    for (UploadFileInfo& row : list) {
        if (row.isFolder)
            row.num = m_db->getUploadSubFileNum(row.fId);
    }
    emit rUpFileList(rs ? 1 : 0, list);
}

void QVFinishManager::oDownFileList(int pageIndex, int pageSize)
{
    QString accessId, deviceId;
    scope(accessId, deviceId);
    QList<DownFileInfo> list;
    const bool rs = m_db->getDownFileList(pageIndex, pageSize, accessId, deviceId, list);
    if (!rs)
        list.clear();
    for (DownFileInfo& row : list) {
        if (row.isFolder)
            row.num = m_db->getDownSubFileNum(row.fId);
    }
    emit rDownFileList(rs ? 1 : 0, list);
}

void QVFinishManager::oGetUpFileState()
{
    QString accessId, deviceId;
    scope(accessId, deviceId);
    int state = 0;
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

#include "qvfinishmanager.moc"
