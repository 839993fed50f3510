/*
 * Ties the download list to its queue manager and to the reader that fetches its stored rows.
 * Requests go out through the reader and come back as signals, while reports on running rows
 * arrive from the manager; both end in the shared base, which owns the rows.
 */
#include "downloadfilemodel.h"

#include "manager/qvfinishmanager.h"

DownloadFileModel::DownloadFileModel(QObject* parent)
    : QueueRowsModel<DownloadQueueCalls>(parent)
{
}

void DownloadFileModel::setDown(QObject* object)
{
    bindManager(object);
    // Null when the object is no QVDownloadManager: nothing is connected then, yet downChanged is
    // still emitted.
    if (QVDownloadManager* q = manager()) {
        connect(q, &QVDownloadManager::rDownloadStart, this, &DownloadFileModel::rDownloadStart);
        connect(q, &QVDownloadManager::rDownloadProgress, this, &DownloadFileModel::rDownloadProgress);
        connect(q, &QVDownloadManager::rDownloadFinish, this, &DownloadFileModel::rDownloadFinish);
        connect(q, &QVDownloadManager::rDownloadPause, this, &DownloadFileModel::rDownloadPause);
        connect(q, &QVDownloadManager::rDownloadError, this, &DownloadFileModel::rDownloadError);
    }
    emit downChanged();
}

void DownloadFileModel::bindReader(QVFinishManager* reader)
{
    connect(reader, &QVFinishManager::rDownFileList, this, &DownloadFileModel::rDownFileList);
    connect(reader, &QVFinishManager::rGetDownFileState, this, &DownloadFileModel::rGetDownFileState);
    connect(reader, &QVFinishManager::rDownFileAll, this, &DownloadFileModel::rDownFileAll);
}

void DownloadFileModel::requestRows(int offset, int count)
{
    if (reader())
        reader()->getDownFileRows(offset, count);
}

void DownloadFileModel::requestAll(ZR_HANDLE ask)
{
    // The reader's answer carries an ask too, which rDownFileAll hands to takeAll.
    if (reader())
        reader()->getDownFileAll(ask);
}

// Called by the base after a row starts, pauses or leaves the list.
void DownloadFileModel::getTaskState()
{
    if (reader())
        reader()->getDownFileState();
}

void DownloadFileModel::rDownFileList(int rs, QList<DownFileInfo> files)
{
    Q_UNUSED(rs)
    applyPage(files);
}
