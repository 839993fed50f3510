#pragma once

#include "models/file/itemidentity.h"
#include "models/file/listreading.h"
#include "models/file/outcomereading.h"
#include "protocols/apibase.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <functional>

// The outcome of one action on chosen items (delete, move, restore, delete
// for good, favourite, label, safe box, copy, share, cancel of shares) that
// the device service sends in batches, or item by item, and stops at the
// first refusal. Its answer tells which batches the device took, never what
// it did of the refused one nor what another client removed meanwhile, and
// no listing is proven current without change notices. So after a refusal
// the list is read again, whole by its own page answers, into a reading of
// its own (OutcomeReading): the rows a view shows stay, under the action's
// cover and its words, until the action has ended. Each chosen item counts
// by that reading: gone from the list is done (or was gone already), still
// listed is not done. While a refusal says an item of its request was
// missing and the reading shows one gone, the chosen items still there are
// sent again (bounded rounds); an item that arrived unlisted is never sent; a
// refusal for another reason stops, and its reason is said. After any
// refusal or lost answer every chosen item not done stays chosen.
//
// Items are identities (ItemIdentity): an entry put back at a chosen path is
// another item, never sent, and said as changed since it was chosen. Entries
// addressed by path are read once before the first request: only those
// still as they were listed go out.
//
// The device's work on a refused request shows only where the reading shows
// it. Only a refusal that says an item was missing (the device's code for
// it, or the item's own result) tells where it stopped: it goes in order and
// stops at its first failure, so the item gone just before the first still
// listed one of the request, or its last item where none is still listed,
// was gone before (it was where the device stopped, or past it). After any
// other refusal every item of it gone is done, and nothing is sent again.
//
// An action whose items stay listed once done (a mark, a copy, a move in a
// list by date) cannot be read as done from the list: there the reading
// tells only which items are gone. A mark is sent again on every chosen item
// still there and not confirmed (marking twice changes nothing); a move is
// never sent twice: the device did its refused request in order up to the
// first item gone, and only the items after it go again. A copy is sent
// again only for the items its destination, read whole, proves absent (no
// entry of their name there), and only past an item missing at its source:
// whatever the device did of a refused or lost request, nothing is copied
// twice; where the destination cannot be read, nothing is sent again. The
// destination is read once before a copy too: a name there before is no
// copy of ours (never counted copied, never sent again), a name there only
// after is, and so is a numbered name of it there only after ("n (1).txt":
// the device copied it beside the one there).
//
// An answer that never came (a time-out, a lost connection, a device that
// restarted) is no refusal: the device may have done any of what went out.
// The outcome waits for the route, reads again once the device answers, and
// again while the device is still at work on the lost request (each reading
// lists fewer of its items, or its destination more), counts from that
// reading (an item of a lost request that is gone was done by this action)
// and goes on with what is still there; only what it cannot read in the end
// is said to be unchecked.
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

    using Items = ItemIdentities;

    // What one answer tells. Items the device addresses by path may be
    // named by their place alone (ItemIdentity::place()).
    struct Answer {
        bool refused = false;
        QString reason; // the device's words for a refusal
        Items sent; // what went out, in order (the refused request included)
        Items confirmed; // what the device says it did
        int code = 0; // the device's
        // Items of the refused ones whose own result says not done (a delete
        // by path): one of them gone was gone before, whatever its place.
        Items named;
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
        // The refusal says an item of it was missing; any other refusal
        // tells nothing of where the device stopped.
        bool saysMissing() const { return refused && (code == kItemMissing || !named.isEmpty()); }
        // The answer resp gives to a request of sent (in order), done those of
        // them the device says it did (all of sent on a success); failure and
        // code: the list's own toast for a refusal that did nothing.
        static Answer of(const APIBase& resp, const Items& sent, const Items& done, int code,
                         const QString& failure);
        // The same for a request of device files, sent and done by id.
        static Answer ofIds(const APIBase& resp, const QMap<int, qint64>& sent, const QMap<int, qint64>& done,
                            int code, const QString& failure)
        {
            return of(resp, ListReading::keysOfIds(sent), ListReading::keysOfIds(done), code, failure);
        }
    };
    // The device's code for a request that names an item it does not hold.
    static constexpr int kItemMissing = 1004;

    // What the list does for it: the words that end the action (code: the
    // toast's, 0 for the outcome's own); the items chosen again after a
    // refusal or a lost answer (those not done); the cover's words while the
    // outcome waits or reads (empty: the action has ended, its cover goes);
    // and the rows once it has ended: the items that left the list, and the
    // reading to take the rows from where one was read whole since the last
    // request (null: the rows of the items that left go, the rest stay).
    struct Hooks {
        std::function<void(const QString& words, bool failed, int code)> say;
        std::function<void(const Items& items)> choose;
        std::function<void(const QString& words)> cover;
        std::function<void(const Items& left, ListReading* whole)> settle;
    };
    using Send = std::function<bool(const Items& items)>;
    // Where a copy goes: a reading of the names its folder holds (false:
    // nothing went out; else it answers once, whole or not), the name each
    // chosen item has, and the reader (the action lets it go with the next).
    struct Destination {
        std::function<bool(std::function<void(bool whole, const QSet<QString>& names)>)> read;
        QHash<ItemIdentity, QString> names;
        QPointer<QObject> reader;
    };

    // list: what the readings read (ListReading::newReading); when it
    // reads itself, its every page answer ends with pageAnswered (queued).
    BatchedAction(QObject* owner, ListReading& list, Hooks hooks);

    // Sends the action on chosen through send (false: nothing went out) and
    // takes its answers from then on. Entries addressed by path are read
    // first, and a copy with a destination reads it first; the first request
    // goes once they are read (false: nothing went out).
    bool start(Verb verb, const Items& chosen, Send send, Effect effect = Leaves,
               Destination destination = Destination());
    // An answer of the action. False when the action was done whole at its
    // first sending, or is not one of this outcome's: the list ends it as it
    // always did. Otherwise the outcome reads again and ends it.
    bool answered(const Answer& answer);
    // The next page of a list that reads itself, once the one before has
    // answered.
    void pageAnswered();
    // The outcome reads, or waits to: a page that fails meanwhile is its to
    // say, not the list's.
    bool reading() const { return m_reading || m_awaitingRoute; }
    // From the action's first request, or the reading before it, until its
    // words are said: a page of the list's own that fails meanwhile is no
    // failure of the list's, the action's words end it.
    bool underWay() const { return m_active || reading() || m_readingBefore; }

    // The wait for a lost route before a reading: tried again after a pause
    // that doubles up to its longest, until a reading is whole or the bound
    // has passed. Tests shorten them (0 or less: the named ones).
    static constexpr int kRoutePauseMs = 500;
    static constexpr int kRouteLongestPauseMs = 5000;
    static constexpr int kRouteWaitMs = 120000;
    static void setRouteWait(int firstPauseMs, int boundMs);
    static int routePauseMs();
    static int routeWaitMs();
    // The device service took a batch of the round under way, and more are
    // to go: doneInRound of what the round sent are done so far.
    void batchTaken(int doneInRound);

    // How the chosen items ended, and the words that say it (reason: the
    // device's words for the last refusal), in the language of the moment.
    struct Tallies {
        int chosen = 0;
        int done = 0;
        int gone = 0;
        int notDone = 0;
        int changed = 0;
        int unchecked = 0;
    };
    static QString wordsOf(Verb verb, const Tallies& tallies, const QString& reason);

signals:
    // How far the action has come while its batches go out: done of the
    // chosen items; 0 of 0 once it has ended.
    void progressed(int done, int chosen);
    // The action is no longer under way (underWay()).
    void ended();

private:
    // What the reading showed: the items listed, and the places they hold.
    struct Reading {
        QSet<ItemIdentity> items;
        QSet<ItemIdentity> places;
        explicit Reading(const QSet<ItemIdentity>& listed = {});
        bool contains(const ItemIdentity& item) const { return items.contains(item); }
        // Another item holds the place of one no longer listed.
        bool holdsInstead(const ItemIdentity& item) const
        {
            return item.byPath() && !items.contains(item) && places.contains(item.place());
        }
    };
    // What a copy's destination showed: the names there, and the names a
    // numbered name new there stands beside ("n (1).txt" beside "n.txt").
    struct Names {
        QSet<QString> there;
        QSet<QString> besides;
    };

    void reset(const Items& chosen);
    // Entries addressed by path are read before the first request: those
    // another entry took the place of, or gone, are left out.
    void tookListing(quint64 ticket, bool whole, const QSet<ItemIdentity>& listed);
    void readBefore(quint64 ticket);
    // The first request could not go out once the list or the destination
    // was read: nothing was done, and every chosen item stays chosen.
    void endUnsent();
    void tookBefore(quint64 ticket, bool whole, const QSet<QString>& names);
    // Sends the first round; false when nothing went out.
    bool begin();
    void readAgain();
    void readDone(bool whole, const QSet<ItemIdentity>& listed);
    void readListed(const Reading& listed);
    void tellReading(int read, qint64 total);
    // The answer's items as this round sent them (a place named alone is
    // the item the round sent there).
    Items asSent(const Items& named) const;
    // Counts the items of the last refused request by the reading; true when
    // any of them is gone (the refusal was about an item gone).
    bool takeRefused(const Reading& listed);
    // The same for an action whose items stay listed: the items still to
    // send (empty when none of the refused request is gone).
    Items takeRefusedStaying(const Reading& listed);
    // A refused or lost copy: the destination read, then what it proves
    // absent is sent again.
    void readDestination(const Reading& listed);
    void takeDestination(const Reading& listed, bool whole, const Names& names);
    void countAtDestination(const Reading& listed, const Names& names);
    Items stillToCopy(const Reading& listed, const Names& names) const;
    // After a lost copy the device may still be copying: while a reading of
    // the destination shows more of the lost items than the one before,
    // read again after the pause (true).
    bool stillCopying(const Names& names);
    // Sends still again (bounded rounds), or ends the action.
    void sendAgainOrFinish(const Reading& listed, const Items& still);
    // The items of the round under way that never went out and are gone.
    void takeUnsent(const Reading& listed);
    // After a lost answer: the reading failed, so wait for the route and read
    // again (false once the bound has passed); the reading was whole, so what
    // is still there goes again.
    bool awaitRoute();
    // After a lost answer the device may still be at work on what it sent:
    // while a reading lists fewer of those items than the one before, read
    // again after the pause (true); what is still there goes once it stands.
    bool stillAtWork(const Reading& listed);
    Items stillAfterLost(const Reading& listed);
    void finish(const Reading& listed, bool read);
    enum Tally { Done, NotDone, Gone, Unchecked, Changed };
    Tally tallyOf(const ItemIdentity& item, const Reading& listed, bool read) const;
    Tally tallyStaying(const ItemIdentity& item, const Reading& listed, bool read) const;
    Items refusedOfLast() const;
    // The items not yet known done, gone or changed: what a reading is for.
    Items sought() const;
    void cover(const QString& words);

    ListReading& m_list;
    OutcomeReading* m_reader; // a child
    Hooks m_hooks;
    Send m_send;
    Destination m_destination;
    Verb m_verb = Deleted;
    Effect m_effect = Leaves;
    bool m_active = false;
    bool m_reading = false;
    bool m_refusedOnce = false; // some answer of the action was a refusal
    bool m_lostOnce = false; // some answer of the action never came
    bool m_readCurrent = false; // the reading held was read whole after the last request, or before a first done whole
    int m_round = 0;
    Items m_chosen;
    Items m_firstItems; // what the first round sends: the chosen items still as listed
    Items m_roundItems; // what the round under way sent
    Answer m_last;
    QSet<ItemIdentity> m_confirmed;
    QSet<ItemIdentity> m_goneBefore;
    QSet<ItemIdentity> m_changed; // another entry took its place before the first request
    QSet<ItemIdentity> m_lostItems; // sent in a request whose answer never came
    QSet<ItemIdentity> m_uncheckedItems; // their name is at the destination, whose names before are unknown
    QString m_refusalReason; // the device's words for the last refusal
    // A copy's destination as it was before the first round.
    QSet<QString> m_namesBefore;
    bool m_beforeKnown = false;
    bool m_readingBefore = false;
    bool m_starting = false; // start() is under way: a reading that fails now sent nothing
    bool m_unsentAtStart = false;
    quint64 m_startTicket = 0;
    int m_lostListed = -1; // of those, how many the last whole reading listed (-1: none read yet)
    int m_lostCopied = -1; // of those, how many the last reading of the destination showed (-1: none yet)
    bool m_awaitingRoute = false;
    int m_routePauseMs = 0;
    QElapsedTimer m_routeClock; // since the first reading that met no route
    quint64 m_routeTicket = 0;
};
