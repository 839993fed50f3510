#pragma once

#include "models/file/allgathering.h"
#include "models/file/basemodel.h"
#include "pagecursor.h"
#include "utils/zrhandles.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>

class QVFinishManager;

// What the transfer lists (the two queues and the finished list) share: the
// reader's pages, read again on a reload as deep as they are shown; the
// counts; and the choice.
//
// The choice is held by task id (fId), each with a copy of its record, so
// that it outlives reloads and reaches rows not read yet. A question asked
// about the chosen tasks takes selectionSnapshot() when it opens and its
// answer acts on those through actOn(). "Select all" (m_gathering) is
// every task of the list as it is when the user acts, read by
// the reader in one statement (gatherAll), never page by page; tasks that
// leave the list meanwhile are not chosen, tasks that come later are not
// either. Until that answer is in, an action on the choice is refused.
class TransferListModel : public BaseModel, public GatheredList {
    Q_OBJECT
    Q_PROPERTY(bool isAll READ isAll NOTIFY isAllChanged)
    Q_PROPERTY(int selectNum READ selectNum NOTIFY selectNumChanged)
    Q_PROPERTY(bool isCheck READ isCheck NOTIFY isCheckChanged)
    Q_PROPERTY(int totalNum READ totalNum NOTIFY totalNumChanged)
    Q_PROPERTY(int loadNum READ loadNum NOTIFY loadNumChanged)
public:
    static constexpr int kPageSize = 30;

    explicit TransferListModel(QObject* parent = nullptr);

    // The head box: every task of the list is chosen.
    bool isAll() const;
    int selectNum() const { return m_chosen.size(); }
    bool isCheck() const { return !m_chosen.isEmpty(); }
    int totalNum() const { return m_total; }
    int loadNum() const { return rowCount(); }
    bool fetchingAll() const override { return m_gathering.fetching(); }
    void cancelAll() override { m_gathering.cancel(); }

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    Q_INVOKABLE void refershData() { resetData(); }
    Q_INVOKABLE void allSelect();
    Q_INVOKABLE void singleSelect(int itemIndex);
    Q_INVOKABLE void multiSelect(int itemIndex);

public slots:
    void rGetTotalNum(bool rs, int num);

signals:
    void isAllChanged();
    void selectNumChanged();
    void isCheckChanged();
    void totalNumChanged();
    void loadNumChanged();

protected:
    // Out of line: the reader's class is only declared here.
    QVFinishManager* reader() const;
    void setReader(QVFinishManager* reader);
    // Once the reader is bound: a view that asked before is served now.
    void loadIfWanted();

    virtual int rowFId(int row) const = 0;
    // A copy of the row's record, as the choice holds it.
    virtual QVariant recordOfRow(int row) const = 0;
    virtual int selectedRole() const = 0;
    // Asks the reader for count rows from offset: a list reads on from the
    // rows it holds, so that rows gone above it shift nothing it reads.
    virtual void requestRows(int offset, int count) = 0;
    // What a page request asks for besides (the total, the queue's state).
    virtual void requestCounts() = 0;
    // Asks the reader for every task of the list (ask: the request).
    virtual void requestAll(ZR_HANDLE ask) = 0;
    virtual void dataCheck() = 0;
    // A reload begins.
    virtual void reloading() {}
    // Whether a page request shows the busy overlay.
    virtual bool showsLoading() const { return false; }

    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override;
    void selectHeldRow(int row) override { selectRows({row}); }
    void selectRows(const QList<int>& rows) override;
    // What "select all" reads of the list: it names every task at once.
    bool pageLeft() const override { return canFetchMore(QModelIndex()); }
    void askPage() override { fetchMore(QModelIndex()); }
    bool pageOut() const override { return false; }
    bool allChosen() const override { return m_gathering.holds(); }
    int selectedCount() const override { return selectionNow().size(); }
    bool everyRowSelected() const override;
    bool gathersAll() const override { return true; }
    void gatherAll() override;

    void loadData();
    // Reads the list again from its top, as many rows as it shows; the rows
    // stay shown until the answer is laid over them.
    void resetData();
    // Whether a page answer is the one the list waits for.
    bool takeAnswer() { return m_cursor.accept(); }
    bool firstPage() const { return m_cursor.firstPage(); }
    // A page read on from the rows shown comes in below them. Tasks that came
    // in above since it was asked (transfers finished) moved the rows it
    // reads down: the ones it brings again are not shown twice.
    template <typename Row>
    void appendPage(QList<Row>& shown, const QList<Row>& page)
    {
        QSet<qint64> held;
        for (const Row& r : shown)
            held.insert(r.fId);
        QList<Row> fresh;
        for (const Row& r : page) {
            if (!held.contains(r.fId)) {
                held.insert(r.fId);
                fresh.append(r);
            }
        }
        if (fresh.isEmpty())
            return;
        beginInsertRows(QModelIndex(), shown.size(), shown.size() + fresh.size() - 1);
        shown.append(fresh);
        endInsertRows();
    }
    // Bookkeeping of a page answer once its rows are in place.
    void pageDone(int received);
    void emitSelection();
    bool isSelected(int row) const { return m_chosen.contains(rowFId(row)); }
    // A task left the list (finished, deleted): it is no longer chosen.
    void taskGone(int fId);
    // A row shown left the list: a page on its way was asked from where the
    // rows below stood before, and is asked again from where they are now.
    void shownRowGone();
    // Tasks sent to be deleted: they are no longer chosen.
    void unchoose(const QList<int>& ids);
    // Every task of the list is gone: nothing is chosen, and a "select all"
    // still reading ends.
    void chooseNone();
    // An action on the choice now while "select all" still reads: said, and
    // true. Under actOn the question's snapshot was checked when it opened.
    bool refusesNow() { return !isHeld() && waitsForAll(); }
    // The reader's answer to requestAll(): every task of the list, in the
    // list's order.
    template <typename Row>
    void takeAll(ZR_HANDLE ask, bool rs, const QList<Row>& rows)
    {
        if (!awaitsAll(ask))
            return;
        HeldSelection all;
        for (const Row& r : rows)
            all.add(-1, qlonglong(r.fId), QVariant::fromValue(r));
        takeAll(rs, all);
    }

    PageCursor m_cursor{kPageSize};
    AllGathering m_gathering{this, *this};

private:
    struct Chosen {
        qint64 rank = 0; // the order it was chosen in, the list's order under "select all"
        QVariant record;
    };

    bool awaitsAll(ZR_HANDLE ask) const { return fetchingAll() && m_allAsk.owns(ask); }
    void takeAll(bool rs, const HeldSelection& all);
    void choose(int row);
    // "Select all" still reading ends, what is chosen stays (a click takes over).
    void endGathering();
    // The whole list is shown: what is chosen and not among its rows is gone.
    void keepOnlyShown();
    void selectionChanged();

    QPointer<QVFinishManager> m_reader;
    QHash<qint64, Chosen> m_chosen;
    qint64 m_rank = 0;
    // Tasks that left the list while the reader read it for "select all".
    QSet<qint64> m_goneWhileGathering;
    ZrHandle m_allAsk;
    int m_total = 0;
    bool m_wanted = false; // a view asked for rows
};
