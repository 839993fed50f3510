#include "batchedaction.h"

#include "utils/counttext.h"
#include "utils/logcategories.h"

#include <QtCore/QAbstractItemModel>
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
// done or gone before; some not done, some gone; some not done.
struct VerbWords {
    const char* allBut;
    const char* notDoneGone;
    const char* notDone;
};
const VerbWords kWords[] = {
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 deleted, %n were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 deleted, %3 not deleted, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 deleted, %3 not deleted.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 moved, %n were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 moved, %3 not moved, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 moved, %3 not moved.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 restored, %n were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 restored, %3 not restored, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 restored, %3 not restored.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 moved to the safe box, %n were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 moved to the safe box, %3 not moved, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 moved to the safe box, %3 not moved.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 copied, %n were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 copied, %3 not copied, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 copied, %3 not copied.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 added to favourites, %n were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 added to favourites, %3 not added, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 added to favourites, %3 not added.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 removed from favourites, %n were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 removed from favourites, %3 not removed, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 removed from favourites, %3 not removed.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 added to the label, %n were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 added to the label, %3 not added, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 added to the label, %3 not added.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 removed from the label, %n were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 removed from the label, %3 not removed, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 removed from the label, %3 not removed.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 shared, %n were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 shared, %3 not shared, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 shared, %3 not shared.")},
    {QT_TRANSLATE_N_NOOP("BatchedAction", "%1 chosen: %2 no longer shared, %n were already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 no longer shared, %3 still shared, %4 already gone."),
     QT_TRANSLATE_NOOP("BatchedAction", "%1 chosen: %2 no longer shared, %3 still shared.")},
};
static_assert(sizeof(kWords) / sizeof(kWords[0]) == BatchedAction::Unshared + 1, "words for every verb");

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
const char* const kUnchecked = QT_TRANSLATE_N_NOOP("BatchedAction", "%n could not be checked.");

std::atomic<int> g_routePauseMs{0};
std::atomic<int> g_routeWaitMs{0};
} // namespace

void BatchedAction::setRouteWait(int firstPauseMs, int boundMs)
{
    g_routePauseMs = firstPauseMs;
    g_routeWaitMs = boundMs;
}

BatchedAction::BatchedAction(QAbstractItemModel* list, Hooks hooks)
    : QObject(list)
    , m_list(list)
    , m_hooks(std::move(hooks))
{
}

bool BatchedAction::start(Verb verb, const QStringList& chosen, Send send, Effect effect)
{
    if (!send(chosen))
        return false;
    m_verb = verb;
    m_effect = effect;
    m_chosen = chosen;
    m_roundKeys = chosen;
    m_send = std::move(send);
    m_active = true;
    m_reading = false;
    m_round = 1;
    m_confirmed.clear();
    m_goneBefore.clear();
    m_stopGuess.clear();
    m_lostKeys.clear();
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
    // An answer that names nothing is of what this round sent; one that is
    // not a refusal did all of it.
    if (m_last.sent.isEmpty())
        m_last.sent = m_roundKeys;
    if (!m_last.refused)
        m_last.confirmed = m_last.sent;
    for (const QString& key : qAsConst(m_last.confirmed))
        m_confirmed.insert(key);
    if (m_last.lost) {
        for (const QString& key : qAsConst(m_last.sent)) {
            if (!m_confirmed.contains(key))
                m_lostKeys.insert(key);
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

void BatchedAction::readAgain()
{
    m_reading = true;
    m_pages = 0;
    m_rowsRead = -1;
    m_hooks.reload();
    pageAnswered();
}

void BatchedAction::pageAnswered()
{
    if (!m_reading || m_hooks.pageOut())
        return;
    if (!m_list->canFetchMore(QModelIndex()))
        return readDone(true);
    // A page that brought nothing while more is to come failed (its list
    // said so): the reading is not the list as it is.
    const int rows = m_list->rowCount();
    if (rows == m_rowsRead || ++m_pages > kMostReadingPages)
        return readDone(false);
    m_rowsRead = rows;
    m_list->fetchMore(QModelIndex());
    if (!m_hooks.pageOut())
        readDone(false);
}

void BatchedAction::readDone(bool whole)
{
    m_reading = false;
    const QSet<QString> listed = whole ? m_hooks.listed() : QSet<QString>();
    if (!whole) {
        if (!m_lostKeys.isEmpty() && awaitRoute())
            return;
        qCWarning(lcUi) << "BatchedAction - the list could not be read again after a refusal.";
        return finish(listed, false);
    }
    m_routeClock.invalidate();
    if (m_last.lost)
        return sendAgainOrFinish(listed, stillAfterLost(listed));
    if (!m_last.refused)
        return finish(listed, true);
    if (m_effect != Leaves)
        return sendAgainOrFinish(listed, takeRefusedStaying(listed));
    QStringList still;
    if (takeRefused(listed)) {
        for (const QString& key : qAsConst(m_roundKeys)) {
            if (listed.contains(key))
                still << key;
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
    qCInfo(lcUi) << "BatchedAction - an answer was lost and the list cannot be read; reading again in" << pause
                 << "ms.";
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

QStringList BatchedAction::stillAfterLost(const QSet<QString>& listed)
{
    takeUnsent(listed);
    QStringList still;
    for (const QString& key : qAsConst(m_roundKeys)) {
        if (!listed.contains(key) || m_confirmed.contains(key))
            continue;
        // What stays listed once done and is never sent twice cannot be told
        // done or not from the list: it is not sent again.
        if (m_effect == StaysOnce && m_lostKeys.contains(key))
            continue;
        still << key;
    }
    return still;
}

void BatchedAction::sendAgainOrFinish(const QSet<QString>& listed, const QStringList& still)
{
    if (!still.isEmpty() && m_round < kMostActionRounds) {
        ++m_round;
        m_roundKeys = still;
        if (m_send(still))
            return;
    }
    finish(listed, true);
}

QStringList BatchedAction::refusedOfLast() const
{
    QStringList refused;
    const QSet<QString> confirmed(m_last.confirmed.cbegin(), m_last.confirmed.cend());
    for (const QString& key : qAsConst(m_last.sent)) {
        if (!confirmed.contains(key))
            refused << key;
    }
    return refused;
}

bool BatchedAction::takeRefused(const QSet<QString>& listed)
{
    const QStringList refused = refusedOfLast();
    // The device did the refused request in order up to the item it stopped
    // at: what is gone before the first item still there went by this action
    // but its last, the item gone before; what is gone after it, or was
    // never sent, was gone before.
    int firstThere = refused.size();
    for (int i = 0; i < refused.size() && firstThere == refused.size(); ++i) {
        if (listed.contains(refused.at(i)))
            firstThere = i;
    }
    const bool nothingOfIt = m_last.perItem || m_last.whole;
    bool itemGone = false;
    for (int i = 0; i < refused.size(); ++i) {
        if (listed.contains(refused.at(i)))
            continue;
        itemGone = true;
        if (nothingOfIt || i > firstThere || i == firstThere - 1)
            m_goneBefore.insert(refused.at(i));
    }
    // A refusal that left every item of it in place stopped at an item that
    // was there: the one taken for a gone item before was this action's.
    if (!itemGone && !m_stopGuess.isEmpty())
        m_goneBefore.remove(m_stopGuess);
    m_stopGuess = !nothingOfIt && firstThere > 0 ? refused.at(firstThere - 1) : QString();
    takeUnsent(listed);
    return itemGone;
}

QStringList BatchedAction::takeRefusedStaying(const QSet<QString>& listed)
{
    const QStringList refused = refusedOfLast();
    int firstGone = -1;
    for (int i = 0; i < refused.size(); ++i) {
        if (listed.contains(refused.at(i)))
            continue;
        m_goneBefore.insert(refused.at(i));
        if (firstGone < 0)
            firstGone = i;
    }
    takeUnsent(listed);
    if (firstGone < 0)
        return {}; // refused for another reason: it stops
    // What is never sent twice went in order up to the item it stopped at.
    if (m_effect == StaysOnce && !m_last.whole && !m_last.perItem) {
        for (int i = 0; i < firstGone; ++i)
            m_confirmed.insert(refused.at(i));
    }
    QStringList still;
    for (const QString& key : qAsConst(m_roundKeys)) {
        if (listed.contains(key) && !m_confirmed.contains(key))
            still << key;
    }
    return still;
}

void BatchedAction::takeUnsent(const QSet<QString>& listed)
{
    const QSet<QString> sent(m_last.sent.cbegin(), m_last.sent.cend());
    for (const QString& key : qAsConst(m_roundKeys)) {
        if (!sent.contains(key) && !listed.contains(key))
            m_goneBefore.insert(key);
    }
}

BatchedAction::Tally BatchedAction::tallyOf(const QString& key, const QSet<QString>& listed, bool read) const
{
    // An item of a lost request may have gone by this action: never gone before.
    const bool lost = m_lostKeys.contains(key);
    const bool goneBefore = m_goneBefore.contains(key) && !lost;
    if (m_effect != Leaves) {
        // Done is only what the device confirmed; the reading tells what is gone.
        if (m_confirmed.contains(key))
            return Done;
        if (goneBefore || (read && !listed.contains(key)))
            return Gone;
        return lost && (!read || m_effect == StaysOnce) ? Unchecked : NotDone;
    }
    if (read)
        return listed.contains(key) ? NotDone : goneBefore ? Gone : Done;
    if (!m_confirmed.contains(key))
        return lost ? Unchecked : NotDone;
    return goneBefore ? Gone : Done;
}

void BatchedAction::finish(const QSet<QString>& listed, bool read)
{
    m_active = false;
    m_awaitingRoute = false;
    emit progressed(0, 0);
    int counts[Unchecked + 1] = {};
    for (const QString& key : qAsConst(m_chosen))
        ++counts[tallyOf(key, listed, read)];
    const int notDone = counts[NotDone];
    const int gone = counts[Gone];
    const int unchecked = counts[Unchecked];
    const int done = counts[Done];
    if (read && done == 0 && gone == 0 && m_last.refused) {
        m_hooks.say(m_last.plainFailure, true, m_last.plainCode);
        return m_hooks.choose(m_chosen);
    }
    m_hooks.say(words(m_chosen.size(), done, gone, notDone, unchecked), notDone > 0 || unchecked > 0, 0);
}

QString BatchedAction::words(int chosen, int done, int gone, int notDone, int unchecked) const
{
    const VerbWords& w = kWords[m_verb];
    QString said;
    if (notDone == 0 && gone == 0)
        said = tr(kAllDone[m_verb]).arg(shownCount(chosen), shownCount(done));
    else if (notDone == 0)
        said = tr(w.allBut, "", gone).arg(shownCount(chosen), shownCount(done));
    else if (gone > 0)
        said = tr(w.notDoneGone).arg(shownCount(chosen), shownCount(done), shownCount(notDone), shownCount(gone));
    else
        said = tr(w.notDone).arg(shownCount(chosen), shownCount(done), shownCount(notDone));
    if (unchecked > 0)
        said += QLatin1Char(' ') + tr(kUnchecked, "", unchecked);
    if (notDone == 0 && unchecked == 0)
        return said;
    const QString reason = m_last.refused ? m_last.reason.trimmed() : QString();
    return reason.isEmpty() ? said : said + QLatin1Char(' ') + reason;
}
