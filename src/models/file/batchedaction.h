#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <functional>

class QAbstractItemModel;

// The outcome of one action on chosen items (delete, move, restore, delete
// for good, favourite, label, safe box, copy, share, cancel of shares) that the device service sends
// in batches, or item by item, and stops at the first refusal. Its answer tells which batches the device took,
// never what it did of the refused one nor what another client removed
// meanwhile, and no listing is proven current without change notices. So
// after a refusal the list is read again, whole, and each chosen item counts
// by that reading: gone from the list is done (or was gone already), still
// listed is not done. While a refusal shows an item of its request gone, the
// chosen items still there are sent again (bounded rounds); an item that
// arrived unlisted is never sent; a refusal that left its items as they were
// stops, and its reason is said.
//
// An action whose items stay listed once done (a mark, a copy, a move in a
// list by date) cannot be read as done from the list: there the reading
// tells only which items are gone. A mark is sent again on every chosen item
// still there and not confirmed (marking twice changes nothing); a copy or a
// move is never sent twice: the device did its refused request in order up
// to the first item gone, and only the items after it go again.
//
// An answer that never came (a time-out, a lost connection, a device that
// restarted) is no refusal: the device may have done any of what went out.
// The outcome waits for the route, reads again once the device answers, counts
// from that reading (an item of a lost request that is gone was done by this
// action) and goes on with what is still there; only what it cannot read in
// the end is said to be unchecked.
//
// Items go by the keys of the list's reading (BaseModel::itemIds()), in the
// order they are sent.
class BatchedAction : public QObject {
    Q_OBJECT
public:
    enum Verb {
        Deleted,
        Moved,
        Restored,
        MovedToSafeBox,
        Copied,
        Favourited,
        Unfavourited,
        Labelled,
        Unlabelled,
        Shared,
        Unshared,
    };
    // What the reading shows of an item the action did.
    enum Effect {
        Leaves, // it is no longer listed
        StaysMarked, // it stays; sending it again changes nothing
        StaysOnce, // it stays; it is never sent twice
    };

    // What one answer tells.
    struct Answer {
        bool refused = false;
        QString reason; // the device's words for a refusal
        QStringList sent; // what went out, in order (the refused request included)
        QStringList confirmed; // what the device says it did
        // Each item has its own result (a delete by path): an item of the
        // refused ones that is gone was gone before, whatever its place.
        bool perItem = false;
        // A refusal does nothing of its request (the device checks every
        // item first): an item of it that is gone was gone before.
        bool whole = false;
        // What the list says of a refusal that did nothing at all (no item
        // done, none gone): its own failure, with its toast code.
        QString plainFailure;
        int plainCode = 0;
        // No answer came: nothing is known of what was not confirmed.
        bool lost = false;

        // The same answer of a request the device checks whole before it
        // does any of it.
        Answer checkedFirst() const
        {
            Answer a = *this;
            a.whole = true;
            return a;
        }
    };

    // What the list does for it: back to its first page, whether a page is
    // out, the keys of its items now, the words that end the action (code:
    // the toast's, 0 for the outcome's own), and the items chosen again
    // after a refusal that did nothing (a failure keeps the choice).
    struct Hooks {
        std::function<void()> reload;
        std::function<bool()> pageOut;
        std::function<QSet<QString>()> listed;
        std::function<void(const QString& words, bool failed, int code)> say;
        std::function<void(const QStringList& keys)> choose;
    };
    using Send = std::function<bool(const QStringList& keys)>;

    // list: the model whose pages the reading asks for; its every page
    // answer ends with pageAnswered (queued), which goes on reading.
    BatchedAction(QAbstractItemModel* list, Hooks hooks);

    // Sends the action on chosen through send (false: nothing went out) and
    // takes its answers from then on.
    bool start(Verb verb, const QStringList& chosen, Send send, Effect effect = Leaves);
    // An answer of the action. False when the action was done whole at its
    // first sending, or is not one of this outcome's: the list ends it as it
    // always did. Otherwise the outcome reads again and ends it.
    bool answered(const Answer& answer);
    // The next page of a reading, once the one before has answered.
    void pageAnswered();
    // The outcome reads the list again, or waits to: a page that fails
    // meanwhile is its to say, not the list's.
    bool reading() const { return m_reading || m_awaitingRoute; }

    // The wait for a lost route before a reading: tried again after a pause
    // that doubles up to its longest, until a reading is whole or the bound
    // has passed. Tests shorten them (0 or less: the named ones).
    static constexpr int kRoutePauseMs = 500;
    static constexpr int kRouteLongestPauseMs = 5000;
    static constexpr int kRouteWaitMs = 120000;
    static void setRouteWait(int firstPauseMs, int boundMs);
    // The device service took a batch of the round under way, and more are
    // to go: doneInRound of what the round sent are done so far.
    void batchTaken(int doneInRound);

signals:
    // How far the action has come while its batches go out: done of the
    // chosen items; 0 of 0 once it has ended.
    void progressed(int done, int chosen);

private:
    void readAgain();
    void readDone(bool whole);
    // Counts the items of the last refused request by the reading; true when
    // any of them is gone (the refusal was about an item gone).
    bool takeRefused(const QSet<QString>& listed);
    // The same for an action whose items stay listed: the items still to
    // send (empty when none of the refused request is gone).
    QStringList takeRefusedStaying(const QSet<QString>& listed);
    // Sends still again (bounded rounds), or ends the action.
    void sendAgainOrFinish(const QSet<QString>& listed, const QStringList& still);
    // The items of the round under way that never went out and are gone.
    void takeUnsent(const QSet<QString>& listed);
    // After a lost answer: the reading failed, so wait for the route and read
    // again (false once the bound has passed); the reading was whole, so what
    // is still there goes again.
    bool awaitRoute();
    QStringList stillAfterLost(const QSet<QString>& listed);
    void finish(const QSet<QString>& listed, bool read);
    enum Tally { Done, NotDone, Gone, Unchecked };
    Tally tallyOf(const QString& key, const QSet<QString>& listed, bool read) const;
    QString words(int chosen, int done, int gone, int notDone, int unchecked) const;
    QStringList refusedOfLast() const;

    QAbstractItemModel* m_list;
    Hooks m_hooks;
    Send m_send;
    Verb m_verb = Deleted;
    Effect m_effect = Leaves;
    bool m_active = false;
    bool m_reading = false;
    int m_round = 0;
    int m_pages = 0;
    int m_rowsRead = -1;
    QStringList m_chosen;
    QStringList m_roundKeys; // what the round under way sent
    Answer m_last;
    QSet<QString> m_confirmed;
    QSet<QString> m_goneBefore;
    QString m_stopGuess; // the item a refused request is taken to have stopped at
    QSet<QString> m_lostKeys; // sent in a request whose answer never came
    bool m_awaitingRoute = false;
    int m_routePauseMs = 0;
    QElapsedTimer m_routeClock; // since the first reading that met no route
    quint64 m_routeTicket = 0;
};
