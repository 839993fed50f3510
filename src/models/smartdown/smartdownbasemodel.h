#pragma once

#include "models/file/allgathering.h"
#include "models/file/basemodel.h"
#include "protocols/apibase.h"
#include "protocols/btgettasklistresp.h"
#include "protocols/smartdowninfo.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

class ZandorilDevice;

// What the two lists of downloads the device runs share: the tasks, a
// selection of them (row -> downId), adding a task and the commands on the
// selection. A delete question holds the tasks chosen when it opened
// (selectionSnapshot(), actOn()) and deletes those, by downId, whatever the
// list read meanwhile. The list in progress and the finished list differ in
// how they read and in the commands of their "all" buttons.
class SmartDownBaseModel : public BaseModel, public GatheredList {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(int fileNum READ fileNum NOTIFY fileNumChanged)
    Q_PROPERTY(bool isAll READ isAll NOTIFY isAllChanged)
    Q_PROPERTY(int selectNum READ selectNum NOTIFY selectNumChanged)
    Q_PROPERTY(bool isCheck READ isCheck NOTIFY isCheckChanged)
public:
    // The commands' operations and the scope they name (device's values).
    enum Operate { OpPause = 1, OpStart = 2, OpDelete = 3 };
    enum Scope { OneTask = 1, ListInProgress = 1, ListFinished = 2, AllTasks = 2, AllInProgress = 3 };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The roles both lists show; the others are each list's own (taskData).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* zr() const { return m_zr; }
    void setZr(QObject* zr);
    int fileNum() const { return m_rows.size(); }
    // Ticked only once select all has checked the list against the device.
    bool isAll() const { return m_gathering.covers(); }
    int selectNum() const { return m_selected.size(); }
    bool isCheck() const { return !m_selected.isEmpty(); }
    bool fetchingAll() const override { return m_gathering.fetching(); }
    void cancelAll() override { m_gathering.cancel(); }

    Q_INVOKABLE virtual void refershData() = 0;
    Q_INVOKABLE virtual void allDelete(bool isDeleteFile) = 0;
    Q_INVOKABLE void allSelect();
    // isFocus: the row stays selected even when it was (a row's own delete
    // button points at its row, as a right click does).
    Q_INVOKABLE void singleSelect(int itemIndex, bool isFocus = false);
    Q_INVOKABLE void multiSelect(int itemIndex);
    // value: the folder the picker returned; source: the link the user typed.
    Q_INVOKABLE void addTaskSource(QVariantMap value, QString source);
    // The chosen tasks: a question's snapshot under actOn, else the selection.
    Q_INVOKABLE void deleteSelect(bool isDeleteFile);
    // Display texts of a task's status and failure reason.
    Q_INVOKABLE QString statusText(int status) const { return statusTextOf(status); }
    Q_INVOKABLE QString exceptionText(int exception) const { return exceptionTextOf(exception); }
    static QString statusTextOf(int status);
    static QString exceptionTextOf(int exception);

signals:
    void zrChanged();
    void fileNumChanged();
    void isAllChanged();
    void selectNumChanged();
    void isCheckChanged();

public slots:
    virtual void onBtGetTaskList(ZR_HANDLE handle, BTGetTaskListResp dataRsp) = 0;
    void onBtAddTask(ZR_HANDLE handle, APIBase dataRsp);
    void onBtOperateTask(ZR_HANDLE handle, APIBase respData);
    void onBtDeleteTask(ZR_HANDLE handle, APIBase dataRsp);

protected:
    // What "select all" (m_gathering) reads of the list: a list that pages
    // tells when a page is out.
    bool pageLeft() const override { return canFetchMore(QModelIndex()); }
    void askPage() override { fetchMore(QModelIndex()); }
    bool pageOut() const override { return false; }
    bool allChosen() const override { return m_gathering.holds(); }
    int selectedCount() const override { return selectionNow().size(); }
    bool everyRowSelected() const override { return m_selected.size() >= m_rows.size(); }
    // The numbers the roles both lists show have in a list.
    struct TaskRoles {
        int icon;
        int name;
        int size;
        int status;
        int selected;
    };

    SmartDownBaseModel(const TaskRoles& roles, QObject* parent);
    // A role of this list's own for task; an empty value for an unknown role.
    virtual QVariant taskData(const SmartDownInfo& task, int role) const = 0;
    ZandorilDevice* device() const;
    bool inList(int row) const { return row >= 0 && row < m_rows.size(); }
    // The icon of a task: the media type of its name, a folder for a folder task.
    static int iconOf(const SmartDownInfo& task);
    void emitCounts();
    void emptyCheck();
    void failed(const APIBase& reply);
    // showLoading, then the command; false when there is no service.
    bool operate(int operate, int scope, const QString& downId, bool isDeleteFile);
    bool deleteTasks(const QStringList& downIds, bool isDeleteFile);
    // The downIds of the chosen tasks (chosen()), in row order, those this
    // list no longer holds left out.
    QStringList chosenIds() const;
    // Whether a chosen task is still this list's to act on.
    virtual bool holdsTask(const QString& downId) const
    {
        Q_UNUSED(downId)
        return true;
    }

    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override;
    void selectHeldRow(int row) override { singleSelect(row, true); }
    void selectRows(const QList<int>& rows) override;

    QList<SmartDownInfo> m_rows;
    QMap<int, QString> m_selected; // row -> downId
    AllGathering m_gathering{this, *this};

private:
    void answered(ZR_HANDLE handle, const APIBase& reply, const char* slot);
    void selectionChanged(int first, int last);

    const TaskRoles m_roles;
    QPointer<QObject> m_zr;
};
