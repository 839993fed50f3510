#pragma once

#include "models/smartdown/smartdownbasemodel.h"

// The downloads the device has finished or given up, page by page as the
// view scrolls, with restart of a failed one and delete.
class SmartDownFinishModel : public SmartDownBaseModel {
    Q_OBJECT
public:
    enum Roles {
        FileIconRole = 257,
        FileNameRole = 258,
        FileSizeRole = 259,
        FileDateRole = 260,
        StatusRole = 261,
        ExceptionRole = 262,
        SelectedRole = 263,
    };

    explicit SmartDownFinishModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Empties the list; the view's next fetchMore reads page 1.
    Q_INVOKABLE void refershData() override;
    Q_INVOKABLE void allDelete(bool isDeleteFile) override;
    Q_INVOKABLE void startIndex(int itemIndex);
    // Under actOn (the row's question), the task the question was opened
    // for, by downId; itemIndex is then not read.
    Q_INVOKABLE void deleteIndex(int itemIndex, bool isDel);

public slots:
    void onBtGetTaskList(ZR_HANDLE handle, BTGetTaskListResp dataRsp) override;

protected:
    bool pageOut() const override { return m_busy; }
    QVariant taskData(const SmartDownInfo& task, int role) const override;
    // Pages are asked by number, last finished first: a task finishing or
    // deleted while the next page is on its way shifts that page. The
    // device's count tells it, or a task that comes twice.
    qint64 sourceTotal() const override { return m_total; }
    bool changedWhileGathered() const override { return m_listingMoved || m_total != m_rows.size(); }
    bool gatherAgain() override;

private:
    bool m_hasMore = true;
    bool m_busy = false;
    bool m_resetting = false;
    int m_pageNo = 0; // the last page asked for
    int m_total = 0; // the device's count of the list, as its last page gave it
    // Since the first page, a page brought a task again or another count.
    bool m_listingMoved = false;
};
