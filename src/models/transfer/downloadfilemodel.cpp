#include "downloadfilemodel.h"

#include "manager/qvfinishmanager.h"

DownloadFileModel::DownloadFileModel(QObject* parent)
    : QueueRowsModel<DownloadQueueCalls>(parent)
{
}

void DownloadFileModel::setDown(QObject* object)
{
    bindManager(object);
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
}

void DownloadFileModel::requestPage(int page, int size)
{
    if (reader())
        reader()->getDownFileList(page, size);
}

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
