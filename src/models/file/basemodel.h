#pragma once

#include "models/file/heldselection.h"
#include "models/file/rowsinplace.h"
#include "storages/zandoril.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QSet>
#include <QtQml/QJSValue>

#include <functional>
#include <map>
#include <memory>

// Base of every list model a QML page creates: the feedback a page turns into a
// busy overlay, a toast and an empty-state placeholder, the handle its
// requests carry, and the one way an action holds what the user pointed at.
// It owns no data.
//
// A menu or dialog takes selectionSnapshot() when it opens and runs its
// answer through actOn(): the operation then acts on the items held, by id,
// whatever the list did meanwhile. A model with a selection supplies
// selectionNow(), idOfRow() and selectHeldRow(); selectAgain() and
// selectRows() keep its live selection on the same items when its rows are
// replaced.
class BaseModel : public QAbstractListModel {
    Q_OBJECT
    // The selection is still being made whole: "select all" is paging in the
    // rest of the list.
    Q_PROPERTY(bool fetchingAll READ fetchingAll NOTIFY fetchingAllChanged)
public:
    // What the placeholder of an empty view shows (kept spelling: QML and the
    // other models use it).
    enum DefalutState {
        DS_Normal = 0, // rows present, no placeholder
        DS_Empty = 1, // the list is empty
        DS_Error = 2, // a request failed; the placeholder shows the message
    };
    Q_ENUM(DefalutState)

    // The toast levels as QML sees them (the values of ToastLevel).
    enum ToastLevelValue {
        TL_Info = ToastInfo,
        TL_Success = ToastSuccess,
        TL_Error = ToastError,
    };
    Q_ENUM(ToastLevelValue)

    explicit BaseModel(QObject* parent = nullptr);

    // rowOfHeld() of a list that cannot look its rows up by id.
    static constexpr int kNoRowLookup = -2;

    void showLoading();
    void cancelLading();
    void notifyStatus(int code, const QString& message, ToastLevel level);
    // An action found nothing to act on: the one notice every list gives.
    void notifyNothingSelected();
    // message: a device's words, or empty.
    void setDefaultState(DefalutState state, const QString& message);
    // The same with words of the client's own: worded again when the user
    // switches the language, so that a placeholder on screen follows at once.
    void setDefaultState(DefalutState state, std::function<QString()> wording);

    // What this model's page requests carry; an answer is the model's while
    // it carries the same.
    ZR_HANDLE handle() const { return m_handle.value(); }
    // What its operations carry (delete, move, queueing a download...): the
    // same for the model's whole life, so that the answer still ends what the
    // operation started after the list has moved on; while sendAs() runs, the
    // handle of the request it sends.
    ZR_HANDLE opHandle() const;

    // A dialog that stays open until its action is answered: a request of its
    // own (newRequest), whose operation, a function of the page that calls one
    // of this list's operations, sendAs() runs; sg_answered names it when its
    // answer has been said. No other answer of the list ends the wait. An
    // operation that sent nothing is answered, not done, when it returns.
    Q_INVOKABLE qint64 newRequest();
    Q_INVOKABLE void sendAs(qint64 request, QJSValue operation);

    // What a menu or dialog acts on: the selection as it stands now, taken
    // when it opens (QML keeps it as it is and hands it back).
    Q_INVOKABLE QVariant selectionSnapshot() const;
    // Whether a snapshot holds any item; when it holds none, says so as
    // actOn does, so that an action with nothing chosen opens no dialog.
    Q_INVOKABLE bool holdsRows(const QVariant& held);
    // How many items a snapshot holds, and their records in the map form the
    // pages read (empty maps where the list keeps no records).
    Q_INVOKABLE int heldCount(const QVariant& held) const;
    Q_INVOKABLE QVariantList heldRows(const QVariant& held) const;
    // Makes the one item a snapshot holds the current row again, found by its
    // id wherever the list has put it; false (and said) when it is gone. A
    // snapshot of several items, or a list that cannot look rows up, leaves
    // the current row as it is.
    Q_INVOKABLE bool selectHeld(const QVariant& held);
    // The selection becomes the items a snapshot holds that the list shows
    // now, found by id (a reload under the open menu emptied it): what an
    // action acts on shows chosen, and every count agrees. Returns how many.
    Q_INVOKABLE int showHeld(const QVariant& held);
    // A menu open on held, a snapshot: while it stays open, what it acts on
    // shows chosen through any reload under it, so that its ticks and counts
    // say what its entries will act on. An empty held (the menu closed) ends it.
    Q_INVOKABLE void showWhileOpen(const QVariant& held);
    // Runs operation, a function of the page that calls one of this list's
    // operations, on held, a snapshot, in place of the selection now. An
    // empty snapshot runs nothing and says so.
    Q_INVOKABLE void actOn(const QVariant& held, QJSValue operation);
    void actOn(const HeldSelection& held, const std::function<void()>& operation);
    // The snapshot a QVariant from QML carries; empty for anything else.
    static HeldSelection heldOf(const QVariant& held);

    // A list whose selection "select all" makes (AllGathering) answers these
    // from its gathering; no other list has one.
    virtual bool fetchingAll() const { return false; }
    // Ends a "select all" still paging: nothing stays selected.
    Q_INVOKABLE virtual void cancelAll() {}

protected:
    // The row changes layOverRows() tells this model's views of.
    RowMoves rowMoves()
    {
        return {[this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); },
                [this] { endRemoveRows(); },
                [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); },
                [this] { endInsertRows(); }};
    }
    // The selection now, in row order: each selected item's row, id and, where
    // a page shows it, a copy of its record. None by default.
    virtual HeldSelection selectionNow() const { return HeldSelection(); }
    // The id of the item at row, as selectionNow() gives it; nothing for a
    // row out of range.
    virtual QVariant idOfRow(int row) const
    {
        Q_UNUSED(row)
        return QVariant();
    }
    // The row that holds the item of that id now, or -1 (by idOfRow); a list
    // whose rows are not its items answers kNoRowLookup.
    virtual int rowOfHeld(const QVariant& id) const;
    // Makes row the current, selected row, as a right click on it does.
    virtual void selectHeldRow(int row) { Q_UNUSED(row) }
    // Selects exactly these rows (selectAgain's end); none by default.
    virtual void selectRows(const QList<int>& rows) { Q_UNUSED(rows) }
    // A record of a snapshot in the map form a page reads; by default the
    // record itself when it is a map.
    virtual QVariantMap heldRecordMap(const QVariant& record) const { return record.toMap(); }
    // What an operation acts on: the snapshot actOn runs it on, else the
    // selection now.
    HeldSelection chosen() const { return m_held ? *m_held : vouchedNow(); }
    // An operation runs under actOn, on a dialog's snapshot.
    bool isHeld() const { return m_held != nullptr; }
    // The rows were replaced (a reload's first page, rows put in on top):
    // selects again, where they are now, the items of before (selectionNow()
    // taken before the change); those gone are no longer selected.
    void selectAgain(const HeldSelection& before);

    // "All" holds: the selection follows the list's rows as they come, not
    // an open menu's items.
    virtual bool allChosen() const { return false; }
    // After any change of the selection: where the rows under an open menu
    // were replaced, its items show chosen again (see showWhileOpen).
    void keepOpenShown();
    // An action on the selection now while "select all" still pages: said,
    // and true (the action waits until every item is there).
    bool waitsForAll();

    // The answer belongs to this model (a page of its current generation, or
    // one of its operations); otherwise logged and false.
    bool isMine(ZR_HANDLE handle, const char* slot) const;
    // The same, for a word on the way that answers nothing (no log, no toast).
    bool carries(ZR_HANDLE handle) const
    {
        return m_handle.owns(handle) || m_opHandle.owns(handle) || m_requests.count(handle);
    }
    // The model moved on (reset, another root, a reload): answers to the page
    // requests sent so far are no longer its own.
    void moveOn() { m_handle.renew(); }

signals:
    void sg_showLoading();
    void sg_cancelLading();
    // The level travels as an int: QML compares it with 1 and 2.
    void sg_notifyStatus(int code, QString message, int level);
    void sg_DefaultStateChange(int dState, QString message);
    void fetchingAllChanged();
    // The answer to a request of newRequest() has been said (success: done).
    void sg_answered(qint64 request, bool success);

private:
    // selectionNow() less every item whose row holds another item now (its
    // id there differs from the one held): a row-keyed selection that missed
    // a change of rows never acts on what moved into the place. Items held
    // by id alone (row -1) and lists without idOfRow() pass as they are.
    HeldSelection vouchedNow() const;

    bool refusesPartial(const HeldSelection& held);
    void notifyStillLoading();

    // The snapshot of the menu open on this list, and whether its rows were
    // replaced since it opened.
    HeldSelection m_open;
    bool m_openRowsMoved = false;
    bool m_openShowing = false;
    bool m_openWired = false;

    // The request of newRequest() answered now, when it is one.
    void answered(ZR_HANDLE request, bool success);

    ZrHandle m_handle;
    ZrHandle m_opHandle;
    // Requests a dialog waits on, by their handles; each is retired once
    // answered, or with the model.
    std::map<ZR_HANDLE, std::unique_ptr<ZrHandle>> m_requests;
    ZR_HANDLE m_sending = 0; // the request sendAs() runs, while it runs
    mutable bool m_sendingTaken = false; // its operation took its handle
    // The handle of the answer being said (the last one isMine() took), which
    // the next toast answers.
    mutable ZR_HANDLE m_answering = 0;
    const HeldSelection* m_held = nullptr; // set only while actOn runs an operation
    // The placeholder shown last, when the client worded it.
    DefalutState m_wordedState = DS_Normal;
    std::function<QString()> m_wording;
    bool m_followsLanguage = false;
};
