#pragma once

#include "keptchoice.h"
#include "models/file/basemodel.h"
#include "pagecursor.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

class QVFinishManager;

// What the upload and download lists share: paging through the list reader,
// the selection, the counters and the feedback of an empty list. The rows and
// the queue manager are the subclasses' (see QueueRowsModel).
//
// The selection is held by task id (fId): a question asked about the chosen
// tasks takes selectionSnapshot() when it opens and its answer acts on those
// through actOn(), whatever finishes or reloads meanwhile. A reload keeps the
// choice: it reads the pages again until every task chosen before is found
// (or known gone) and as many rows show as before. "Select all" chooses every
// task of the queue: it reads the pages not shown yet, choosing each row.
class TransferQueueModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zrfs READ zrfs WRITE setZrfs NOTIFY zrfsChanged)
    Q_PROPERTY(bool isAll READ isAll NOTIFY isAllChanged)
    Q_PROPERTY(int selectNum READ selectNum NOTIFY selectNumChanged)
    Q_PROPERTY(bool isCheck READ isCheck NOTIFY isCheckChanged)
    Q_PROPERTY(int totalNum READ totalNum NOTIFY totalNumChanged)
    Q_PROPERTY(int loadNum READ loadNum NOTIFY loadNumChanged)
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
    static constexpr int kPageSize = 30;
    // Single removals before the list reloads instead.
    static constexpr int kRemovalsBeforeReload = 10;

    using BaseModel::BaseModel;

    QObject* zrfs() const;
    void setZrfs(QObject* reader);
    // Every task of the queue is chosen: all rows are read and chosen.
    bool isAll() const
    {
        return rowCount() > 0 && m_select.size() >= rowCount() && m_kept.awayCount() == 0 && !m_cursor.more();
    }
    int selectNum() const { return m_select.size() + m_kept.awayCount(); }
    bool isCheck() const { return selectNum() > 0; }
    int totalNum() const { return m_total; }
    int loadNum() const { return rowCount(); }
    int taskState() const { return m_taskState; }

    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    Q_INVOKABLE void refershData() { resetData(); }
    Q_INVOKABLE void allSelect();
    Q_INVOKABLE void singleSelect(int itemIndex);
    Q_INVOKABLE void multiSelect(int itemIndex);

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
    void rGetTotalNum(bool rs, int num);

signals:
    void zrfsChanged();
    void isAllChanged();
    void selectNumChanged();
    void isCheckChanged();
    void totalNumChanged();
    void loadNumChanged();
    void taskStateChanged();

protected:
    QVFinishManager* reader() const;
    // Binds the reader's page and state answers of the subclass's queue.
    virtual void bindReader(QVFinishManager* reader) = 0;
    // Asks the reader for a page, the queue manager for its total, the reader
    // for the queue's overall state.
    virtual void requestPage(int page, int size) = 0;
    virtual void requestTotal() = 0;
    virtual void getTaskState() = 0;
    virtual QString emptyText() const = 0;
    // Whether a page request shows the busy overlay.
    virtual bool showsLoading() const { return false; }
    virtual int rowFId(int row) const = 0;
    // A copy of the row's record, as a snapshot holds it.
    virtual QVariant recordOfRow(int row) const = 0;

    // The selected tasks in row order: row, fId and a copy of the record;
    // then those chosen before a reload and not read again yet (row -1).
    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override;
    void selectHeldRow(int row) override { selectRows({row}); }
    void selectRows(const QList<int>& rows) override;

    void resetData();
    void loadData();
    void dataCheck();
    void emitSelection();
    // Whether a page answer is the one the list waits for.
    bool takeAnswer() { return m_cursor.accept(); }
    // Bookkeeping of a page answer once its rows are in place.
    void pageDone(int received);
    // A row left the list: the selection follows the rows below it.
    void selectionRowRemoved(int row);
    // Page 1 is about to be laid over the rows: the row numbers chosen stop
    // naming their tasks (what is chosen is held by id until rowsReplaced).
    void rowsReplacing() { m_select.clear(); }
    // Page 1 replaced the rows: what was chosen before (before) is chosen
    // again where it is now; the rest waits for the next pages.
    void rowsReplaced(const HeldSelection& before);
    // Rows first..last were added at the bottom: those chosen before a
    // reload, or all under "select all", are chosen.
    void rowsAppended(int first, int last);
    // A task finished or was deleted: it is no longer chosen.
    void taskGone(int fId);
    void setTaskState(int state);
    bool isSelected(int row) const { return m_select.contains(row); }

    PageCursor m_cursor{kPageSize};
    KeptChoice m_kept;
    int m_finishCount = 0;

private:
    QPointer<QVFinishManager> m_reader;
    QMap<int, qint64> m_select; // row index -> the row's fId
    int m_total = 0;
    int m_taskState = 0;
    bool m_wanted = false; // a view asked for rows
};
