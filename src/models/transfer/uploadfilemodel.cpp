/*
 * Ties the upload queue's signals and the reader's answers to the shared list core, which holds
 * the rows. Changes to single rows come from the queue manager, while pages, the overall state and
 * the full list are asked from the reader and answered by signal.
 */
#include "uploadfilemodel.h"

#include "manager/qvfinishmanager.h"

UploadFileModel::UploadFileModel(QObject* parent)
    : QueueRowsModel<UploadQueueCalls>(parent)
{
}

void UploadFileModel::setZr(QObject* object)
{
    bindManager(object);
    // With no manager bound there is nothing to connect, but zrChanged is still emitted below.
    if (QVUploadManager* q = manager()) {
        connect(q, &QVUploadManager::rAddUpFiles, this, &UploadFileModel::rAddUpFiles);
        connect(q, &QVUploadManager::rUploadStart, this, &UploadFileModel::rUploadStart);
        connect(q, &QVUploadManager::rUploadProgress, this, &UploadFileModel::rUploadProgress);
        connect(q, &QVUploadManager::rUploadFinish, this, &UploadFileModel::rUploadFinish);
        connect(q, &QVUploadManager::rUploadPause, this, &UploadFileModel::rUploadPause);
        connect(q, &QVUploadManager::rUploadError, this, &UploadFileModel::rUploadError);
    }
    emit zrChanged();
}

void UploadFileModel::bindReader(QVFinishManager* reader)
{
    connect(reader, &QVFinishManager::rUpFileList, this, &UploadFileModel::rUpFileList);
    connect(reader, &QVFinishManager::rGetUpFileState, this, &UploadFileModel::rGetUpFileState);
    connect(reader, &QVFinishManager::rUpFileAll, this, &UploadFileModel::rUpFileAll);
}

void UploadFileModel::requestRows(int offset, int count)
{
    if (reader())
        reader()->getUpFileRows(offset, count);
}

void UploadFileModel::requestAll(ZR_HANDLE ask)
{
    if (reader())
        reader()->getUpFileAll(ask);
}

void UploadFileModel::getTaskState()
{
    if (reader())
        reader()->getUpFileState();
}

void UploadFileModel::rAddUpFiles(bool rs)
{
    // The report carries no rows, so a successful add reads the list again; a failed one leaves it
    // untouched.
    if (rs)
        resetData();
}

void UploadFileModel::rUpFileList(int rs, QList<UploadFileInfo> files)
{
    Q_UNUSED(rs)
    applyPage(files);
}
