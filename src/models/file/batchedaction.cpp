#include "batchedaction.h"

#include "utils/counttext.h"
#include "utils/logcategories.h"

#include <QtCore/QTimer>

#include <atomic>

namespace {
// How often one action is sent: once, then again after each refusal that
// showed an item gone (one per item someone else removed, up to this).
constexpr int kMostActionRounds = 8;
// A bound on the pages one reading asks for.
constexpr int kMostReadingPages = 5000;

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

std::atomic<int> g_routePauseMs{0};
std::atomic<int> g_routeWaitMs{0};
} // namespace

void BatchedAction::setRouteWait(int firstPauseMs, int boundMs)
{
    g_routePauseMs = firstPauseMs;
    g_routeWaitMs = boundMs;
}

BatchedAction::BatchedAction(QObject* owner, ListReading& list, Hooks hooks)
    : QObject(owner)
    , m_list(list)
    , m_hooks(std::move(hooks))
{
}

bool BatchedAction::start(Verb verb, const Items& chosen, Send send, Effect effect, Destination destination)
{
    const quint64 ticket = ++m_startTicket;
    m_verb = verb;
    m_effect = effect;
    m_chosen = chosen;
    m_send = std::move(send);
    m_destination = std::move(destination);
    m_active = false;
    m_readingBefore = false;
    m_beforeKnown = false;
    m_namesBefore.clear();
    if (m_verb == Copied && m_destination.read) {
        // What the destination holds before the copy: a name there then is
        // no copy of ours, whatever the device answers.
        m_readingBefore = true;
        const auto took = [this, ticket](bool whole, const QSet<QString>& names) { tookBefore(ticket, whole, names); };
        if (m_destination.read(took))
            return true;
        m_readingBefore = false;
    }
    return begin();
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
        qCWarning(lcUi) << "BatchedAction - a copy could not be sent once its destination was read.";
}

bool BatchedAction::begin()
{
    if (!m_send(m_chosen))
        return false;
    m_roundItems = m_chosen;
    m_active = true;
    m_reading = false;
    m_refusedOnce = false;
    m_round = 1;
    m_confirmed.clear();
    m_goneBefore.clear();
    m_lostItems.clear();
    m_uncheckedItems.clear();
    m_refusalReason.clear();
    m_lostListed = -1;
    m_awaitingRoute = false;
    m_routeClock.invalidate();
    return true;
}

bool BatchedAction::answered(const Answer& answer)
{
    if (!m_active || m_reading)
        return false;
    if (m_round == 1 && !answer.refused) {
        m_active = false;
        emit progressed(0, 0);
        return false;
    }
    m_last = answer;
    m_refusedOnce = m_refusedOnce || answer.refused;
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

void BatchedAction::readAgain()
{
    m_reading = true;
    m_pages = 0;
    m_pageAskedAt = -1;
    m_list.readFromStart();
    pageAnswered();
}

void BatchedAction::pageAnswered()
{
    if (!m_reading || m_list.pageOut())
        return;
    // The page asked for was not taken in (it failed; the list said so): the
    // reading is not the list as it is.
    if (m_pageAskedAt >= 0 && m_list.pagesTaken() == m_pageAskedAt)
        return readDone(false);
    if (!m_list.pageLeft())
        return readDone(true);
    if (++m_pages > kMostReadingPages)
        return readDone(false);
    m_pageAskedAt = m_list.pagesTaken();
    m_list.askPage();
    if (!m_list.pageOut())
        readDone(false);
}

void BatchedAction::readDone(bool whole)
{
    m_reading = false;
    Reading listed;
    if (whole) {
        listed.items = m_list.readingItems();
        for (const ItemIdentity& item : qAsConst(listed.items))
            listed.places.insert(item.place());
    }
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
    m_routeClock.invalidate();
    m_lostListed = -1;
    if (m_last.lost)
        return sendAgainOrFinish(listed, stillAfterLost(listed));
    if (!m_last.refused)
        return finish(listed, true);
    if (m_verb == Copied && m_last.named.isEmpty())
        return readDestination(listed);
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
    const int bound = g_routeWaitMs > 0 ? g_routeWaitMs.load() : kRouteWaitMs;
    if (!m_routeClock.isValid()) {
        m_routeClock.start();
        m_routePauseMs = g_routePauseMs > 0 ? g_routePauseMs.load() : kRoutePauseMs;
    } else {
        m_routePauseMs = qMin(m_routePauseMs * 2, kRouteLongestPauseMs);
    }
    const qint64 left = bound - m_routeClock.elapsed();
    if (left <= 0)
        return false;
    const int pause = int(qMin<qint64>(m_routePauseMs, left));
    qCInfo(lcUi) << "BatchedAction - an answer was lost; reading the list again in" << pause << "ms.";
    m_awaitingRoute = true;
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
        if (m_send(still))
            return;
    }
    finish(listed, true);
}

void BatchedAction::readDestination(const Reading& listed)
{
    m_reading = true;
    const auto took = [this, listed](bool whole, const QSet<QString>& names) {
        m_reading = false;
        takeDestination(listed, whole, names);
    };
    if (!m_destination.read || !m_destination.read(took)) {
        m_reading = false;
        takeDestination(listed, false, {});
    }
}

void BatchedAction::takeDestination(const Reading& listed, bool whole, const QSet<QString>& names)
{
    // A name there now and not before the copy is its copy. One there before
    // proves nothing of ours: never counted copied, never sent again; where
    // what was there before is unknown, a name there now cannot be checked.
    const auto there = [&](const ItemIdentity& item) {
        return whole && names.contains(m_destination.names.value(item));
    };
    const auto before = [&](const ItemIdentity& item) {
        return m_namesBefore.contains(m_destination.names.value(item));
    };
    for (const ItemIdentity& item : refusedOfLast()) {
        if (before(item))
            continue;
        if (there(item) && m_beforeKnown)
            m_confirmed.insert(item);
        else if (there(item))
            m_uncheckedItems.insert(item);
        else if (!listed.contains(item))
            m_goneBefore.insert(item);
    }
    takeUnsent(listed);
    if (!whole)
        qCWarning(lcUi) << "BatchedAction - a refused copy is not sent again: its destination could not be read.";
    // Only past an item missing at its source; any other refusal stops.
    Items still;
    for (const ItemIdentity& item : qAsConst(m_roundItems)) {
        if (whole && m_last.saysMissing() && listed.contains(item) && !m_confirmed.contains(item) && !there(item)
            && !before(item) && !m_uncheckedItems.contains(item))
            still << item;
    }
    sendAgainOrFinish(listed, still);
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
    // missing came in order and stopped at it: an item gone right before one
    // still listed is where it stopped, and one gone after it was never
    // reached; where nothing of it is still listed nothing shows a stop. Any
    // other refusal tells nothing of a missing item: what is gone of it was
    // done.
    const bool stopShown = m_last.saysMissing() && named.isEmpty() && firstThere < refused.size();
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
    if (!confirmed && read && listed.holdsInstead(item))
        return Changed;
    if (!confirmed && m_uncheckedItems.contains(item))
        return Unchecked;
    // An item of a lost request may have gone by this action: never gone before.
    const bool lost = m_lostItems.contains(item);
    const bool goneBefore = m_goneBefore.contains(item) && !lost;
    if (m_effect != Leaves) {
        // Done is only what the device confirmed; the reading tells what is gone.
        if (confirmed)
            return Done;
        if (goneBefore || (read && !listed.contains(item)))
            return Gone;
        return lost && (!read || m_effect == StaysOnce) ? Unchecked : NotDone;
    }
    if (read)
        return listed.contains(item) ? NotDone : goneBefore ? Gone : Done;
    if (!confirmed)
        return lost ? Unchecked : NotDone;
    return goneBefore ? Gone : Done;
}

void BatchedAction::finish(const Reading& listed, bool read)
{
    m_active = false;
    m_awaitingRoute = false;
    emit progressed(0, 0);
    int counts[Changed + 1] = {};
    Items notDoneItems;
    for (const ItemIdentity& item : qAsConst(m_chosen)) {
        const Tally tally = tallyOf(item, listed, read);
        ++counts[tally];
        if (tally == NotDone || tally == Unchecked)
            notDoneItems << item;
    }
    const int done = counts[Done];
    const int notDone = counts[NotDone];
    const int gone = counts[Gone];
    const int unchecked = counts[Unchecked];
    const int changed = counts[Changed];
    if (read && done == 0 && gone == 0 && changed == 0 && m_last.refused)
        m_hooks.say(m_last.plainFailure, true, m_last.plainCode);
    else
        m_hooks.say(wordsOf(m_verb, {m_chosen.size(), done, gone, notDone, changed, unchecked}, m_refusalReason),
                    notDone > 0 || unchecked > 0, 0);
    // What was not done stays chosen, so that the user can act on it again.
    if (m_refusedOnce && !notDoneItems.isEmpty())
        m_hooks.choose(notDoneItems);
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
        said += QLatin1Char(' ') + tr(kChangedWords, "", t.changed).arg(shownCount(t.changed));
    if (t.unchecked > 0)
        said += QLatin1Char(' ') + tr(kUnchecked, "", t.unchecked).arg(shownCount(t.unchecked));
    const QString why = t.notDone > 0 || t.unchecked > 0 ? reason.trimmed() : QString();
    return why.isEmpty() ? said : said + QLatin1Char(' ') + why;
}
