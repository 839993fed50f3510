#include "copyfilemodel.h"

#include "storages/zandorildevice.h"
#include "utils/logcategories.h"

namespace {

constexpr int kCancelRunningCopies = 0;

} // namespace

CopyFileModel::CopyFileModel(QObject* parent)
    : QObject(parent)
{
}

ZandorilDevice* CopyFileModel::device() const
{
    return qobject_cast<ZandorilDevice*>(m_zr.data());
}

void CopyFileModel::setZr(QObject* zr)
{
    m_zr = zr;
    emit zrChanged();
    ZandorilDevice* service = device();
    if (!service)
        return;
    // Unique: a page that sets the service again must not reload twice per copy.
    connect(service, &ZandorilDevice::rCopyFileLists, this, &CopyFileModel::onCopyFileLists, Qt::UniqueConnection);
    connect(service, &ZandorilDevice::rCleanCopyFileLists, this, &CopyFileModel::onCleanCopyFileLists,
            Qt::UniqueConnection);
    connect(service, &ZandorilDevice::rFileCopy, this, &CopyFileModel::onFileCopy, Qt::UniqueConnection);
    connect(service, &ZandorilDevice::rRetryCopyTask, this, &CopyFileModel::onRetryCopyTask, Qt::UniqueConnection);
}

void CopyFileModel::setIsError(bool isError)
{
    m_isError = isError;
    emit isErrorChanged();
}

// Signals on every summary, changed or not: the banner counts its polls by it.
void CopyFileModel::setHasFile(bool hasFile)
{
    m_hasFile = hasFile;
    emit hasFileChanged();
}

void CopyFileModel::loadData()
{
    ZandorilDevice* zr = device();
    if (!zr)
        return;
    if (m_busy) {
        m_again = true;
        return;
    }
    m_busy = true;
    zr->copyFileLists(handle(), 1, 1);
}

void CopyFileModel::stopAllCopyFile()
{
    if (ZandorilDevice* zr = device())
        zr->cleanCopyFileLists(handle(), kCancelRunningCopies);
}

void CopyFileModel::onCopyFileLists(ZR_HANDLE handle, CopyFileListsResp respData)
{
    if (handle != this->handle()) {
        qCDebug(lcUi) << "CopyFileModel::onCopyFileLists" << handle << " ZR_MYSELF is not me" << this;
        return;
    }
    // A failed request reads as no copies. The banner reads isError when
    // hasFile signals, so it is stored first.
    setIsError(respData.isError);
    setHasFile(respData.fileNum > 0);
    m_fileNum = respData.fileNum;
    emit fileNumChanged();
    m_busy = false;
    if (m_again) {
        m_again = false;
        loadData();
    }
}

void CopyFileModel::onCleanCopyFileLists(ZR_HANDLE handle, APIBase respData)
{
    if (handle != this->handle())
        return;
    qCDebug(lcUi) << "ClearCopyfile:" << respData.code << QString::fromStdString(respData.message) << "------";
}

// Any copy started, by whichever page, wakes the banner up.
void CopyFileModel::onFileCopy(ZR_HANDLE handle, APIBase resp)
{
    Q_UNUSED(handle)
    if (resp.Success())
        loadData();
}

void CopyFileModel::onRetryCopyTask(ZR_HANDLE handle, APIBase respData, QMap<int, qint64> selectItems)
{
    Q_UNUSED(handle)
    Q_UNUSED(selectItems)
    if (respData.Success())
        loadData();
}
