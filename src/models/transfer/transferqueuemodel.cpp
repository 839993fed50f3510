/*
 * Ties a queue list to the reader QML hands it and reports its empty state and task state to the
 * view.
 */
#include "transferqueuemodel.h"

#include "manager/qvfinishmanager.h"

QObject* TransferQueueModel::zrfs() const
{
    return reader();
}

void TransferQueueModel::setZrfs(QObject* object)
{
    // An object of another class casts to null, which clears the reader and binds nothing.
    QVFinishManager* r = qobject_cast<QVFinishManager*>(object);
    setReader(r);
    if (r)
        bindReader(r);
    emit zrfsChanged();
    // Comes last so that the reader's answers are bound before a waiting view's first request goes
    // out.
    loadIfWanted();
}

QHash<int, QByteArray> TransferQueueModel::roleNames() const
{
    return {
        {FileTypeRole, "$FileType"}, {FileNameRole, "$FileName"}, {ReceiveSizeRole, "$ReceiveSize"},
        {WriteSizeRole, "$WriteSize"}, {FileSizeRole, "$FileSize"}, {StatusRole, "$Status"},
        {PValRole, "$PVal"}, {SpeedRole, "$Speed"}, {MsgRole, "$Msg"}, {SelectedRole, "$Selected"},
    };
}

void TransferQueueModel::dataCheck()
{
    if (rowCount() > 0)
        setDefaultState(DS_Normal, QString());
    else
        setDefaultState(DS_Empty, [this] { return emptyText(); });
}

void TransferQueueModel::setTaskState(int state)
{
    m_taskState = state;
    emit taskStateChanged();
}
