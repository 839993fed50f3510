#include "batchedaction.h"

#include "types/replycode.h"
#include "utils/counttext.h"
#include "utils/logcategories.h"
#include "utils/toasttext.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>

#include <algorithm>
#include <atomic>
#include <climits>

namespace {
// How often one action is sent: once, then again after each refusal that
// showed an item gone (one per item someone else removed, up to this).
constexpr int kMostActionRounds = 8;

QString shownCount(int n)
{
    return CountText::of(n);
}

// The words of each verb (in the order of BatchedAction::Verb): every item
// done or gone before; some not done, some gone; some not done. A count is
// an argument, never %n, so that it is grouped the user's way; the number
// still picks the plural form.
struct VerbWords {
    const char* allBut;
    const char* notDoneGone;
    const char* notDone;
};
const VerbWords kWords[] = {
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 deleted, %3 were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 deleted, %3 not deleted, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 deleted, %3 not deleted.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 moved, %3 were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 moved, %3 not moved, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 moved, %3 not moved.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 restored, %3 were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 restored, %3 not restored, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 restored, %3 not restored.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 moved to the safe box, %3 were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 moved to the safe box, %3 not moved, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 moved to the safe box, %3 not moved.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 copied, %3 were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 copied, %3 not copied, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 copied, %3 not copied.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 added to favourites, %3 were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 added to favourites, %3 not added, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 added to favourites, %3 not added.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 removed from favourites, %3 were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 removed from favourites, %3 not removed, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 removed from favourites, %3 not removed.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 added to the label, %3 were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 added to the label, %3 not added, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 added to the label, %3 not added.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 removed from the label, %3 were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 removed from the label, %3 not removed, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 removed from the label, %3 not removed.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 shared, %3 were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 shared, %3 not shared, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 shared, %3 not shared.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 no longer shared, %3 were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 no longer shared, %3 still shared, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 no longer shared, %3 still shared.")},
};
static_assert(sizeof(kWords) / sizeof(kWords[0]) == BatchedAction::Unshared + 1, "words for every verb");
// Chosen items another entry took the place of (put back under the name).
const char* const kChangedWords
    = QT_TRANSLATE_N_NOOP("BatchedAction", "%1 changed since it was chosen, left alone.");

// Every chosen item done, none gone before (in the order of BatchedAction::Verb).
const char* const kAllDone[] = {
    QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 deleted."),
    QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 moved."),
    QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 restored."),
    QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 moved to the safe box."),
    QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 copied."),
    QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 added to favourites."),
    QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 removed from favourites."),
    QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 added to the label."),
    QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 removed from the label."),
    QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 shared."),
    QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 no longer shared."),
};
static_assert(sizeof(kAllDone) / sizeof(kAllDone[0]) == BatchedAction::Unshared + 1, "words for every verb");
// Items of a lost answer that no reading could show.
const char* const kUnchecked = QT_TRANSLATE_N_NOOP("BatchedAction", "%1 could not be checked.");
// What the action's cover says while the outcome waits or reads.
const char* const kWaiting = QT_TRANSLATE_NOOP("BatchedAction", "Waiting for the device…");
const char* const kCheckingOf = QT_TRANSLATE_NOOP("BatchedAction", "Checking %1 of %2…");
const char* const kChecking = QT_TRANSLATE_NOOP("BatchedAction", "Checking %1…");
const char* const kCheckingDestination = QT_TRANSLATE_NOOP("BatchedAction", "Checking the destination…");

// A number in parentheses that a device or a client adds to a name taken
// already ("n (1).txt", "archive(1).tar.gz").
const QRegularExpression& numbering()
{
    static const QRegularExpression number(QStringLiteral("\\s?\\(\\d+\\)"));
    return number;
}

std::atomic<int> g_routePauseMs{0};
std::atomic<int> g_routeWaitMs{0};
} // namespace

void BatchedAction::setRouteWait(int firstPauseMs, int boundMs)
{
    g_routePauseMs = firstPauseMs;
    g_routeWaitMs = boundMs;
}

int BatchedAction::routePauseMs()
{
    return g_routePauseMs > 0 ? g_routePauseMs.load() : kRoutePauseMs;
}

int BatchedAction::routeWaitMs()
{
    return g_routeWaitMs > 0 ? g_routeWaitMs.load() : kRouteWaitMs;
}

BatchedAction::Answer BatchedAction::Answer::of(const APIBase& resp, const Items& sent, const Items& done, int code,
                                                const QString& failure)
{
    Answer answer;
    answer.plainCode = code;
    answer.plainFailure = failure;
    answer.refused = resp.Failed();
    answer.code = resp.code;
    answer.lost = resp.code == ReplyCode::NetworkError;
    answer.reason = ToastText::of(resp.code, QString::fromStdString(resp.message), ToastError);
    answer.sent = sent;
    answer.confirmed = resp.Failed() ? done : sent;
    return answer;
}

BatchedAction::Reading::Reading(const QSet<ItemIdentity>& listed)
    : items(listed)
{
    for (const ItemIdentity& item : listed)
        places.insert(item.place());
}

BatchedAction::BatchedAction(QObject* owner, ListReading& list, Hooks hooks)
    : QObject(owner)
    , m_list(list)
    , m_reader(new OutcomeReading(list, this))
    , m_hooks(std::move(hooks))
{
    connect(m_reader, &OutcomeReading::progressed, this, &BatchedAction::tellReading);
}

void BatchedAction::reset(const Items& chosen)
{
    m_reader->release();
    ++m_routeTicket;
    m_active = false;
    m_reading = false;
    m_awaitingRoute = false;
    m_readingBefore = false;
    m_beforeKnown = false;
    m_namesBefore.clear();
    m_chosen = chosen;
    m_firstItems = chosen;
    m_last = Answer();
    m_confirmed.clear();
    m_goneBefore.clear();
    m_changed.clear();
    m_lostItems.clear();
    m_uncheckedItems.clear();
    m_refusalReason.clear();
    m_refusedOnce = false;
    m_lostOnce = false;
    m_readCurrent = false;
    m_lostListed = -1;
    m_lostCopied = -1;
    m_routeClock.invalidate();
}

bool BatchedAction::start(Verb verb, const Items& chosen, Send send, Effect effect, Destination destination)
{
    const quint64 ticket = ++m_startTicket;
    reset(chosen);
    m_verb = verb;
    m_effect = effect;
    m_send = std::move(send);
    if (m_destination.reader && m_destination.reader != destination.reader)
        delete m_destination.reader.data();
    m_destination = std::move(destination);
    const bool byPath = std::any_of(chosen.cbegin(), chosen.cend(), [](const ItemIdentity& i) { return i.byPath(); });
    if (!byPath) {
        readBefore(ticket);
        return m_readingBefore || begin();
    }
    // What the first request names is still as it was listed.
    m_reading = true;
    m_starting = true;
    m_unsentAtStart = false;
    m_reader->read(chosen, [this, ticket](bool whole, const QSet<ItemIdentity>& listed) {
        tookListing(ticket, whole, listed);
    });
    m_starting = false;
    // No page went out (offline): nothing was sent, and the list says so
    // as it does for any request that did not go out.
    return !m_unsentAtStart;
}

void BatchedAction::tookListing(quint64 ticket, bool whole, const QSet<ItemIdentity>& listed)
{
    if (ticket != m_startTicket)
        return;
    m_reading = false;
    if (!whole && m_starting) {
        m_unsentAtStart = true;
        cover(QString());
        m_reader->release();
        emit ended();
        return;
    }
    m_readCurrent = whole && m_reader->wholeReading();
    const Reading reading(listed);
    m_firstItems.clear();
    for (const ItemIdentity& item : qAsConst(m_chosen)) {
        if (!whole || reading.contains(item))
            m_firstItems << item;
        else if (reading.holdsInstead(item))
            m_changed.insert(item);
        else
            m_goneBefore.insert(item);
    }
    if (!whole) {
        // Nothing is sent that was not seen as it was chosen.
        qCWarning(lcUi) << "BatchedAction - the list could not be read before the first request.";
        return endUnsent();
    }
    if (m_firstItems.isEmpty()) {
        m_active = true;
        return finish(reading, true);
    }
    readBefore(ticket);
    if (!m_readingBefore && !begin())
        endUnsent();
}

void BatchedAction::endUnsent()
{
    qCWarning(lcUi) << "BatchedAction - the first request did not go out.";
    m_active = true;
    m_refusedOnce = true;
    m_goneBefore.clear();
    m_changed.clear();
    finish(Reading(), false);
}

void BatchedAction::readBefore(quint64 ticket)
{
    if (m_verb != Copied || !m_destination.read)
        return;
    // What the destination holds before the copy: a name there then is no
    // copy of ours, whatever the device answers.
    m_readingBefore = true;
    cover(tr(kCheckingDestination));
    const auto took = [this, ticket](bool whole, const QSet<QString>& names) { tookBefore(ticket, whole, names); };
    if (!m_destination.read(took))
        m_readingBefore = false;
}

void BatchedAction::tookBefore(quint64 ticket, bool whole, const QSet<QString>& names)
{
    if (ticket != m_startTicket || !m_readingBefore)
        return;
    m_readingBefore = false;
    m_beforeKnown = whole;
    if (whole)
        m_namesBefore = names;
    if (!begin())
        endUnsent();
}

bool BatchedAction::begin()
{
    // The request's own cover takes over from the outcome's.
    cover(QString());
    if (!m_send(m_firstItems))
        return false;
    m_roundItems = m_firstItems;
    m_active = true;
    m_round = 1;
    return true;
}

bool BatchedAction::answered(const Answer& answer)
{
    if (!m_active || m_reading)
        return false;
    const bool leftAside = m_firstItems.size() < m_chosen.size();
    if (m_round == 1 && !answer.refused && !leftAside) {
        m_active = false;
        m_reader->release();
        emit progressed(0, 0);
        cover(QString());
        emit ended();
        return false;
    }
    m_last = answer;
    m_refusedOnce = m_refusedOnce || answer.refused;
    m_lostOnce = m_lostOnce || answer.lost;
    if (answer.refused)
        m_refusalReason = answer.reason;
    // An answer that names nothing is of what this round sent; one that is
    // not a refusal did all of it.
    m_last.sent = m_last.sent.isEmpty() ? m_roundItems : asSent(m_last.sent);
    m_last.confirmed = m_last.refused ? asSent(m_last.confirmed) : m_last.sent;
    m_last.named = asSent(m_last.named);
    for (const ItemIdentity& item : qAsConst(m_last.confirmed))
        m_confirmed.insert(item);
    if (m_last.lost) {
        for (const ItemIdentity& item : qAsConst(m_last.sent)) {
            if (!m_confirmed.contains(item))
                m_lostItems.insert(item);
        }
    }
    // A first round done whole that left entries aside: those are known.
    if (m_round == 1 && !answer.refused)
        finish(Reading(), false);
    else
        readAgain();
    return true;
}

void BatchedAction::batchTaken(int doneInRound)
{
    if (!m_active || m_reading)
        return;
    const int done = qBound(0, m_confirmed.size() + doneInRound, m_chosen.size());
    emit progressed(done, m_chosen.size());
}

BatchedAction::Items BatchedAction::asSent(const Items& named) const
{
    QHash<ItemIdentity, ItemIdentity> byPlace;
    for (const ItemIdentity& item : qAsConst(m_roundItems))
        byPlace.insert(item.place(), item);
    Items out;
    out.reserve(named.size());
    for (const ItemIdentity& item : named)
        out << byPlace.value(item.place(), item);
    return out;
}

BatchedAction::Items BatchedAction::sought() const
{
    Items out;
    for (const ItemIdentity& item : qAsConst(m_chosen)) {
        if (!m_confirmed.contains(item) && !m_goneBefore.contains(item) && !m_changed.contains(item))
            out << item;
    }
    return out;
}

void BatchedAction::readAgain()
{
    m_reading = true;
    const quint64 ticket = m_startTicket;
    m_reader->read(sought(), [this, ticket](bool whole, const QSet<ItemIdentity>& listed) {
        if (ticket == m_startTicket && m_active)
            readDone(whole, listed);
    });
}

void BatchedAction::pageAnswered()
{
    m_reader->pageAnswered();
}

void BatchedAction::tellReading(int read, qint64 total)
{
    if (!m_reading)
        return;
    cover(total > 0 ? tr(kCheckingOf).arg(shownCount(read), shownCount(int(qMin<qint64>(total, INT_MAX))))
                    : tr(kChecking).arg(shownCount(read)));
}

void BatchedAction::cover(const QString& words)
{
    if (m_hooks.cover)
        m_hooks.cover(words);
}

void BatchedAction::readDone(bool whole, const QSet<ItemIdentity>& items)
{
    m_reading = false;
    m_readCurrent = whole && m_reader->wholeReading();
    const Reading listed(items);
    if (!whole) {
        if (!m_lostItems.isEmpty() && awaitRoute())
            return;
        qCWarning(lcUi) << "BatchedAction - the list could not be read again after a refusal.";
        return finish(listed, false);
    }
    // Only what leaves the list shows the device at work. A request sent
    // again meanwhile may be refused for an item it took since: wait for it
    // as well.
    if (m_effect == Leaves && !m_lostItems.isEmpty() && stillAtWork(listed))
        return;
    m_lostListed = -1;
    readListed(listed);
}

void BatchedAction::readListed(const Reading& listed)
{
    // A lost or refused copy is counted at its destination, on every kind;
    // the wait for a lost one goes on until the destination stands.
    if (m_verb == Copied && (m_last.lost || (m_last.refused && m_last.named.isEmpty())))
        return readDestination(listed);
    m_routeClock.invalidate();
    if (m_last.lost)
        return sendAgainOrFinish(listed, stillAfterLost(listed));
    if (!m_last.refused)
        return finish(listed, true);
    if (m_effect != Leaves)
        return sendAgainOrFinish(listed, takeRefusedStaying(listed));
    Items still;
    if (takeRefused(listed)) {
        for (const ItemIdentity& item : qAsConst(m_roundItems)) {
            if (listed.contains(item))
                still << item;
        }
    }
    sendAgainOrFinish(listed, still);
}

bool BatchedAction::awaitRoute()
{
    const int bound = routeWaitMs();
    if (!m_routeClock.isValid()) {
        m_routeClock.start();
        m_routePauseMs = routePauseMs();
    } else {
        m_routePauseMs = qMin(m_routePauseMs * 2, kRouteLongestPauseMs);
    }
    const qint64 left = bound - m_routeClock.elapsed();
    if (left <= 0)
        return false;
    const int pause = int(qMin<qint64>(m_routePauseMs, left));
    qCInfo(lcUi) << "BatchedAction - an answer was lost; reading the list again in" << pause << "ms.";
    m_awaitingRoute = true;
    cover(tr(kWaiting));
    const quint64 ticket = ++m_routeTicket;
    QTimer::singleShot(pause, this, [this, ticket] {
        if (ticket != m_routeTicket || !m_awaitingRoute || !m_active)
            return;
        m_awaitingRoute = false;
        readAgain();
    });
    return true;
}

bool BatchedAction::stillAtWork(const Reading& listed)
{
    int listedLost = 0;
    for (const ItemIdentity& item : qAsConst(m_lostItems))
        listedLost += listed.contains(item) ? 1 : 0;
    // The first reading has none before it: one more shows whether it moves.
    const bool moving = m_lostListed < 0 || listedLost < m_lostListed;
    m_lostListed = listedLost;
    return listedLost > 0 && moving && awaitRoute();
}

BatchedAction::Items BatchedAction::stillAfterLost(const Reading& listed)
{
    takeUnsent(listed);
    Items still;
    for (const ItemIdentity& item : qAsConst(m_roundItems)) {
        if (!listed.contains(item) || m_confirmed.contains(item))
            continue;
        // What stays listed once done and is never sent twice cannot be told
        // done or not from the list: it is not sent again.
        if (m_effect == StaysOnce && m_lostItems.contains(item))
            continue;
        still << item;
    }
    return still;
}

void BatchedAction::sendAgainOrFinish(const Reading& listed, const Items& still)
{
    if (!still.isEmpty() && m_round < kMostActionRounds) {
        ++m_round;
        m_roundItems = still;
        cover(QString());
        if (m_send(still)) {
            m_readCurrent = false;
            m_reader->release();
            return;
        }
    }
    finish(listed, true);
}

void BatchedAction::readDestination(const Reading& listed)
{
    m_reading = true;
    cover(tr(kCheckingDestination));
    const quint64 ticket = m_startTicket;
    const auto took = [this, listed, ticket](bool whole, const QSet<QString>& there) {
        if (ticket != m_startTicket || !m_active)
            return;
        m_reading = false;
        Names names;
        names.there = there;
        for (const QString& name : there) {
            if (m_namesBefore.contains(name))
                continue;
            QRegularExpressionMatchIterator it = numbering().globalMatch(name);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                names.besides.insert(name.left(m.capturedStart()) + name.mid(m.capturedEnd()));
            }
        }
        takeDestination(listed, whole, names);
    };
    if (!m_destination.read || !m_destination.read(took)) {
        m_reading = false;
        takeDestination(listed, false, {});
    }
}

void BatchedAction::takeDestination(const Reading& listed, bool whole, const Names& names)
{
    // A lost copy whose destination cannot be read yet: wait for the device.
    if (!whole && m_last.lost && awaitRoute())
        return;
    if (whole && m_last.lost && stillCopying(names))
        return;
    m_routeClock.invalidate();
    m_lostCopied = -1;
    countAtDestination(listed, whole ? names : Names());
    // Read whole, the destination tells what became of a lost request.
    if (whole) {
        for (const ItemIdentity& item : refusedOfLast())
            m_lostItems.remove(item);
    }
    takeUnsent(listed);
    if (!whole)
        qCWarning(lcUi) << "BatchedAction - a copy is not sent again: its destination could not be read.";
    sendAgainOrFinish(listed, whole ? stillToCopy(listed, names) : Items());
}

bool BatchedAction::stillCopying(const Names& names)
{
    const Items lost = refusedOfLast();
    int copied = 0;
    for (const ItemIdentity& item : lost) {
        const QString name = m_destination.names.value(item);
        copied += (m_namesBefore.contains(name) ? names.besides : names.there).contains(name) ? 1 : 0;
    }
    // The first reading has none before it: one more shows whether it moves.
    const bool moving = m_lostCopied < 0 || copied > m_lostCopied;
    m_lostCopied = copied;
    return copied < lost.size() && moving && awaitRoute();
}

void BatchedAction::countAtDestination(const Reading& listed, const Names& names)
{
    // A name there now and not before the copy is its copy, and so is a
    // numbered name beside one there before. One there before proves nothing
    // of ours; where what was there before is unknown, a name there now
    // cannot be checked.
    for (const ItemIdentity& item : refusedOfLast()) {
        const QString name = m_destination.names.value(item);
        const bool before = m_namesBefore.contains(name);
        const bool there = before ? names.besides.contains(name) : names.there.contains(name);
        if (there && m_beforeKnown)
            m_confirmed.insert(item);
        else if (there)
            m_uncheckedItems.insert(item);
        else if (!before && !listed.contains(item))
            m_goneBefore.insert(item);
    }
}

BatchedAction::Items BatchedAction::stillToCopy(const Reading& listed, const Names& names) const
{
    // Only past an item missing at its source, or after a lost answer: any
    // other refusal stops, and so does one that says an item was missing
    // while every item of it is still there (the destination refused it).
    const Items refused = refusedOfLast();
    const bool pastGone = m_last.saysMissing()
        && std::any_of(refused.cbegin(), refused.cend(), [&](const ItemIdentity& i) { return !listed.contains(i); });
    if (!m_last.lost && !pastGone)
        return {};
    Items still;
    for (const ItemIdentity& item : qAsConst(m_roundItems)) {
        const QString name = m_destination.names.value(item);
        if (listed.contains(item) && !m_confirmed.contains(item) && !names.there.contains(name)
            && !m_namesBefore.contains(name) && !m_uncheckedItems.contains(item))
            still << item;
    }
    return still;
}

BatchedAction::Items BatchedAction::refusedOfLast() const
{
    Items refused;
    const QSet<ItemIdentity> confirmed(m_last.confirmed.cbegin(), m_last.confirmed.cend());
    for (const ItemIdentity& item : qAsConst(m_last.sent)) {
        if (!confirmed.contains(item))
            refused << item;
    }
    return refused;
}

bool BatchedAction::takeRefused(const Reading& listed)
{
    const Items refused = refusedOfLast();
    const QSet<ItemIdentity> named(m_last.named.cbegin(), m_last.named.cend());
    int firstThere = refused.size();
    for (int i = 0; i < refused.size() && firstThere == refused.size(); ++i) {
        if (listed.contains(refused.at(i)))
            firstThere = i;
    }
    // A refusal that did nothing of its request, or said an item's own
    // result: what of it is gone was gone before. One that says an item was
    // missing came in order and stopped at it: the item gone right before the
    // first one still listed, or its last item where none is still listed,
    // was gone before (it was the stop, or past it, never reached). Any other
    // refusal tells nothing of a missing item: what is gone of it was done.
    const bool stopShown = m_last.saysMissing() && named.isEmpty();
    bool itemGone = false;
    for (int i = 0; i < refused.size(); ++i) {
        const ItemIdentity& item = refused.at(i);
        if (listed.contains(item))
            continue;
        itemGone = true;
        if (m_last.whole || named.contains(item) || (stopShown && i >= firstThere - 1))
            m_goneBefore.insert(item);
    }
    takeUnsent(listed);
    return itemGone && m_last.saysMissing();
}

BatchedAction::Items BatchedAction::takeRefusedStaying(const Reading& listed)
{
    // What stays listed once done and is gone now was removed by another.
    const Items refused = refusedOfLast();
    int firstGone = -1;
    for (int i = 0; i < refused.size(); ++i) {
        if (listed.contains(refused.at(i)))
            continue;
        m_goneBefore.insert(refused.at(i));
        if (firstGone < 0)
            firstGone = i;
    }
    takeUnsent(listed);
    if (firstGone < 0 || !m_last.saysMissing())
        return {}; // refused for another reason: it stops
    // What is never sent twice went in order up to the item it stopped at.
    if (m_effect == StaysOnce && !m_last.whole && m_last.named.isEmpty()) {
        for (int i = 0; i < firstGone; ++i)
            m_confirmed.insert(refused.at(i));
    }
    Items still;
    for (const ItemIdentity& item : qAsConst(m_roundItems)) {
        if (listed.contains(item) && !m_confirmed.contains(item))
            still << item;
    }
    return still;
}

void BatchedAction::takeUnsent(const Reading& listed)
{
    const QSet<ItemIdentity> sent(m_last.sent.cbegin(), m_last.sent.cend());
    for (const ItemIdentity& item : qAsConst(m_roundItems)) {
        if (!sent.contains(item) && !listed.contains(item))
            m_goneBefore.insert(item);
    }
}

BatchedAction::Tally BatchedAction::tallyOf(const ItemIdentity& item, const Reading& listed, bool read) const
{
    const bool confirmed = m_confirmed.contains(item);
    if (!confirmed && (m_changed.contains(item) || (read && listed.holdsInstead(item))))
        return Changed;
    if (!confirmed && m_uncheckedItems.contains(item))
        return Unchecked;
    if (m_effect != Leaves)
        return tallyStaying(item, listed, read);
    // An item of a lost request may have gone by this action: never gone before.
    const bool lost = m_lostItems.contains(item);
    const bool goneBefore = m_goneBefore.contains(item) && !lost;
    if (read)
        return listed.contains(item) ? NotDone : goneBefore ? Gone : Done;
    if (goneBefore)
        return Gone;
    if (!confirmed)
        return lost ? Unchecked : NotDone;
    return Done;
}

BatchedAction::Tally BatchedAction::tallyStaying(const ItemIdentity& item, const Reading& listed, bool read) const
{
    // Done is only what the device confirmed; the reading tells what is gone.
    if (m_confirmed.contains(item))
        return Done;
    const bool lost = m_lostItems.contains(item);
    if ((m_goneBefore.contains(item) && !lost) || (read && !listed.contains(item)))
        return Gone;
    return lost && (!read || m_effect == StaysOnce) ? Unchecked : NotDone;
}

void BatchedAction::finish(const Reading& listed, bool read)
{
    m_active = false;
    m_awaitingRoute = false;
    emit progressed(0, 0);
    int counts[Changed + 1] = {};
    Items notDoneItems;
    Items left;
    for (const ItemIdentity& item : qAsConst(m_chosen)) {
        const Tally tally = tallyOf(item, listed, read);
        ++counts[tally];
        if (tally == NotDone || tally == Unchecked)
            notDoneItems << item;
        if (tally == Gone || (tally == Done && m_effect == Leaves))
            left << item;
    }
    const int done = counts[Done];
    const int notDone = counts[NotDone];
    const int gone = counts[Gone];
    const int unchecked = counts[Unchecked];
    const int changed = counts[Changed];
    cover(QString());
    // A whole reading held is of the list after the last request, or before
    // a first one done whole: less what left, it is the list as it is.
    if (m_hooks.settle)
        m_hooks.settle(left, m_readCurrent ? m_reader->wholeReading() : nullptr);
    if (read && done == 0 && gone == 0 && changed == 0 && unchecked == 0 && m_last.refused && !m_last.lost)
        m_hooks.say(m_last.plainFailure, true, m_last.plainCode);
    else
        m_hooks.say(wordsOf(m_verb, {m_chosen.size(), done, gone, notDone, changed, unchecked}, m_refusalReason),
                    notDone > 0 || unchecked > 0, 0);
    // What was not done stays chosen, so that the user can act on it again.
    if ((m_refusedOnce || m_lostOnce) && !notDoneItems.isEmpty())
        m_hooks.choose(notDoneItems);
    m_reader->release();
    emit ended();
}

QString BatchedAction::wordsOf(Verb verb, const Tallies& t, const QString& reason)
{
    const VerbWords& w = kWords[verb];
    QString said;
    if (t.notDone == 0 && t.gone == 0)
        said = tr(kAllDone[verb]).arg(shownCount(t.chosen), shownCount(t.done));
    else if (t.notDone == 0)
        said = tr(w.allBut, "", t.gone).arg(shownCount(t.chosen), shownCount(t.done), shownCount(t.gone));
    else if (t.gone > 0)
        said = tr(w.notDoneGone)
                   .arg(shownCount(t.chosen), shownCount(t.done), shownCount(t.notDone), shownCount(t.gone));
    else
        said = tr(w.notDone).arg(shownCount(t.chosen), shownCount(t.done), shownCount(t.notDone));
    if (t.changed > 0)
        said = ToastText::joined(said, tr(kChangedWords, "", t.changed).arg(shownCount(t.changed)));
    if (t.unchecked > 0)
        said = ToastText::joined(said, tr(kUnchecked, "", t.unchecked).arg(shownCount(t.unchecked)));
    const QString why = t.notDone > 0 || t.unchecked > 0 ? reason.trimmed() : QString();
    return ToastText::joined(said, why);
}
