#pragma once

#include "models/smartdown/smartdownbasemodel.h"

// The downloads the device is running: the whole list in one answer, with
// start, pause and delete of one task or of all, and whether the list is
// paused (taskState).
class SmartDownModel : public SmartDownBaseModel {
    Q_OBJECT
    Q_PROPERTY(int taskState READ taskState NOTIFY taskStateChanged)
public:
    enum Roles {
        FileIconRole = 257,
        FileNameRole = 258,
        ReceiveSizeRole = 259,
        FileSizeRole = 260,
        StatusRole = 261,
        PValRole = 262,
        SpeedRole = 263,
        SelectedRole = 264,
    };
    // 0 nothing paused (or no task), 1 everything paused, 2 some paused.
    enum TaskState { NonePaused = 0, AllPaused = 1, SomePaused = 2 };
    static constexpr int kPaused = 3;

    explicit SmartDownModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    int taskState() const { return m_taskState; }

    Q_INVOKABLE void loadData();
    Q_INVOKABLE void refershData() override;
    Q_INVOKABLE void allStart();
    Q_INVOKABLE void allPause();
    Q_INVOKABLE void allDelete(bool isDeleteFile) override;
    // Under actOn (the row's question), the task the question was opened
    // for, by downId; itemIndex is then not read.
    Q_INVOKABLE void deleteTask(int itemIndex, bool isDel);
    Q_INVOKABLE void startTask(int itemIndex);
    Q_INVOKABLE void pauseTask(int itemIndex);

signals:
    void taskStateChanged();

public slots:
    void onBtGetTaskList(ZR_HANDLE handle, BTGetTaskListResp dataRsp) override;

protected:
    QVariant taskData(const SmartDownInfo& task, int role) const override;
    // A task that finished (or went) since it was chosen has left the list in
    // progress: deleting it here would delete a finished download.
    bool holdsTask(const QString& downId) const override { return rowOfHeld(downId) >= 0; }

private:
    void updateTaskState();

    int m_taskState = NonePaused;
};
