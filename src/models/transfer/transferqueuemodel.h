#pragma once

#include "transferlistmodel.h"

#include <QtCore/QVariantMap>

class QVFinishManager;

// What the upload and download lists share: the reader's pages and the queue's
// state, the selection and the counts (TransferListModel), the feedback of an
// empty list. The rows and the queue manager are the subclasses' (see
// QueueRowsModel).
class TransferQueueModel : public TransferListModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zrfs READ zrfs WRITE setZrfs NOTIFY zrfsChanged)
    Q_PROPERTY(int taskState READ taskState NOTIFY taskStateChanged)
public:
    enum Roles {
        FileTypeRole = Qt::UserRole + 1, // 257
        FileNameRole,
        ReceiveSizeRole,
        WriteSizeRole,
        FileSizeRole,
        StatusRole,
        PValRole,
        SpeedRole,
        MsgRole,
        SelectedRole, // 266
    };
    // Single removals before the list reloads instead.
    static constexpr int kRemovalsBeforeReload = 10;

    using TransferListModel::TransferListModel;

    QObject* zrfs() const;
    void setZrfs(QObject* reader);
    int taskState() const { return m_taskState; }

    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE virtual void startAll() = 0;
    Q_INVOKABLE virtual void pauseAll() = 0;
    Q_INVOKABLE virtual void deleteAll() = 0;
    Q_INVOKABLE virtual void startSelect() = 0;
    Q_INVOKABLE virtual void pauseSelect() = 0;
    Q_INVOKABLE virtual void deleteSelect() = 0;
    Q_INVOKABLE virtual void startFile(int index) = 0;
    Q_INVOKABLE virtual void pauseFile(int index) = 0;
    Q_INVOKABLE virtual void deleteFile(int index) = 0;
    Q_INVOKABLE virtual QVariantMap getFileData(int index) const = 0;

public slots:
    void rStart() { resetData(); }
    void rStop() { resetData(); }

signals:
    void zrfsChanged();
    void taskStateChanged();

protected:
    // Binds the reader's page, state and "select all" answers of the
    // subclass's queue.
    virtual void bindReader(QVFinishManager* reader) = 0;
    virtual void requestTotal() = 0;
    virtual void getTaskState() = 0;
    virtual QString emptyText() const = 0;

    int selectedRole() const override { return SelectedRole; }
    void requestCounts() override
    {
        requestTotal();
        getTaskState();
    }
    void dataCheck() override;
    // The removals counted so far start anew with a reload.
    void reloading() override { m_finishCount = 0; }
    void setTaskState(int state);

    int m_finishCount = 0;

private:
    int m_taskState = 0;
};
