#include "batchedaction.h"

#include "utils/logcategories.h"

#include <QtCore/QLocale>

#include <algorithm>

namespace {
// How often one action is sent: once, then again after each refusal that
// showed an item gone (one per item someone else removed, up to this).
constexpr int kMostActionRounds = 8;
// A bound on the pages one reading asks for.
constexpr int kMostReadingPages = 5000;

QString shownCount(int n)
{
    return QLocale().toString(n);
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
// Chosen items another entry took the place of (put back under the name).
const char* const kChangedWords
    = QT_TRANSLATE_N_NOOP("BatchedAction", "%n changed since it was chosen, left alone.");
} // namespace

BatchedAction::BatchedAction(QObject* owner, ListReading& list, Hooks hooks)
    : QObject(owner)
    , m_list(list)
    , m_hooks(std::move(hooks))
{
}

bool BatchedAction::start(Verb verb, const Items& chosen, Send send, Effect effect, Destination destination)
{
    if (!send(chosen))
        return false;
    m_verb = verb;
    m_effect = effect;
    m_chosen = chosen;
    m_roundItems = chosen;
    m_send = std::move(send);
    m_destination = std::move(destination);
    m_active = true;
    m_reading = false;
    m_refusedOnce = false;
    m_round = 1;
    m_confirmed.clear();
    m_goneBefore.clear();
    return true;
}

bool BatchedAction::answered(const Answer& answer)
{
    if (!m_active || m_reading)
        return false;
    if (m_round == 1 && !answer.refused) {
        m_active = false;
        return false;
    }
    m_last = answer;
    m_refusedOnce = m_refusedOnce || answer.refused;
    // An answer that names nothing is of what this round sent; one that is
    // not a refusal did all of it.
    m_last.sent = m_last.sent.isEmpty() ? m_roundItems : asSent(m_last.sent);
    m_last.confirmed = m_last.refused ? asSent(m_last.confirmed) : m_last.sent;
    for (const ItemIdentity& item : qAsConst(m_last.confirmed))
        m_confirmed.insert(item);
    readAgain();
    return true;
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
        qCWarning(lcUi) << "BatchedAction - the list could not be read again after a refusal.";
        return finish(listed, false);
    }
    if (!m_last.refused)
        return finish(listed, true);
    if (m_verb == Copied && !m_last.perItem)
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
    // An entry of the item's name there may be its copy, or an entry of that
    // name from before: it is never sent again. It counts as copied where the
    // request shows it did some of its work (an item of it still at its
    // source is missing there); otherwise as not copied.
    const auto there = [&](const ItemIdentity& item) {
        return whole && names.contains(m_destination.names.value(item));
    };
    const Items refused = refusedOfLast();
    const bool partDone = std::any_of(refused.cbegin(), refused.cend(), [&](const ItemIdentity& item) {
        return whole && listed.contains(item) && !there(item);
    });
    const auto copied = [&](const ItemIdentity& item) { return partDone && there(item); };
    for (const ItemIdentity& item : refused) {
        if (copied(item))
            m_confirmed.insert(item);
        else if (!there(item) && !listed.contains(item))
            m_goneBefore.insert(item);
    }
    takeUnsent(listed);
    Items still;
    for (const ItemIdentity& item : qAsConst(m_roundItems)) {
        if (whole && listed.contains(item) && !m_confirmed.contains(item) && !there(item))
            still << item;
    }
    if (!whole)
        qCWarning(lcUi) << "BatchedAction - a refused copy is not sent again: its destination could not be read.";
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
    int firstThere = refused.size();
    for (int i = 0; i < refused.size() && firstThere == refused.size(); ++i) {
        if (listed.contains(refused.at(i)))
            firstThere = i;
    }
    // A refusal that did nothing of its request, or said each item's result:
    // what of it is gone was gone before. Otherwise the device went in order
    // and stopped at its first failure: an item gone right before one still
    // listed is where it stopped, and one gone after it was never reached.
    // Where nothing of the request is still listed nothing shows a stop: what
    // is gone of it was done.
    const bool nothingOfIt = m_last.perItem || m_last.whole;
    const bool stopShown = firstThere < refused.size();
    bool itemGone = false;
    for (int i = 0; i < refused.size(); ++i) {
        if (listed.contains(refused.at(i)))
            continue;
        itemGone = true;
        if (nothingOfIt || (stopShown && i >= firstThere - 1))
            m_goneBefore.insert(refused.at(i));
    }
    takeUnsent(listed);
    return itemGone;
}

BatchedAction::Items BatchedAction::takeRefusedStaying(const Reading& listed)
{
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
    if (firstGone < 0)
        return {}; // refused for another reason: it stops
    // What is never sent twice went in order up to the item it stopped at.
    if (m_effect == StaysOnce && !m_last.whole && !m_last.perItem) {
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

void BatchedAction::finish(const Reading& listed, bool read)
{
    m_active = false;
    int notDone = 0;
    int gone = 0;
    int changed = 0;
    Items notDoneItems;
    for (const ItemIdentity& item : qAsConst(m_chosen)) {
        const bool confirmed = m_confirmed.contains(item);
        if (!confirmed && read && listed.holdsInstead(item)) {
            ++changed;
            continue;
        }
        bool left = false;
        if (m_effect != Leaves) {
            // Done is only what the device confirmed; the reading tells what is gone.
            if (confirmed)
                continue;
            if (m_goneBefore.contains(item) || (read && !listed.contains(item)))
                ++gone;
            else
                left = true;
        } else if (read ? listed.contains(item) : !confirmed) {
            left = true;
        } else if (m_goneBefore.contains(item)) {
            ++gone;
        }
        if (left) {
            ++notDone;
            notDoneItems << item;
        }
    }
    const int done = m_chosen.size() - notDone - gone - changed;
    if (read && done == 0 && gone == 0 && changed == 0 && m_last.refused)
        m_hooks.say(m_last.plainFailure, true, m_last.plainCode);
    else
        m_hooks.say(words(m_chosen.size(), done, gone, notDone, changed), notDone > 0, 0);
    // What was not done stays chosen, so that the user can act on it again.
    if (m_refusedOnce && !notDoneItems.isEmpty())
        m_hooks.choose(notDoneItems);
}

QString BatchedAction::words(int chosen, int done, int gone, int notDone, int changed) const
{
    const VerbWords& w = kWords[m_verb];
    QString said;
    if (notDone == 0)
        said = tr(w.allBut, "", gone).arg(shownCount(chosen), shownCount(done));
    else if (gone > 0)
        said = tr(w.notDoneGone).arg(shownCount(chosen), shownCount(done), shownCount(notDone), shownCount(gone));
    else
        said = tr(w.notDone).arg(shownCount(chosen), shownCount(done), shownCount(notDone));
    if (changed > 0)
        said += QLatin1Char(' ') + tr(kChangedWords, "", changed);
    const QString reason = notDone > 0 && m_last.refused ? m_last.reason.trimmed() : QString();
    return reason.isEmpty() ? said : said + QLatin1Char(' ') + reason;
}
