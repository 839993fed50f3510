#include "batchedaction.h"

#include "utils/logcategories.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QLocale>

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
} // namespace

BatchedAction::BatchedAction(QAbstractItemModel* list, Hooks hooks)
    : QObject(list)
    , m_list(list)
    , m_hooks(std::move(hooks))
{
}

bool BatchedAction::start(Verb verb, const QStringList& chosen, Send send)
{
    if (!send(chosen))
        return false;
    m_verb = verb;
    m_chosen = chosen;
    m_roundKeys = chosen;
    m_send = std::move(send);
    m_active = true;
    m_reading = false;
    m_round = 1;
    m_confirmed.clear();
    m_goneBefore.clear();
    m_stopGuess.clear();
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
    for (const QString& key : answer.confirmed)
        m_confirmed.insert(key);
    readAgain();
    return true;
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
        qCWarning(lcUi) << "BatchedAction - the list could not be read again after a refusal.";
        return finish(listed, false);
    }
    if (!m_last.refused)
        return finish(listed, true);
    const bool itemGone = takeRefused(listed);
    QStringList still;
    for (const QString& key : qAsConst(m_roundKeys)) {
        if (listed.contains(key))
            still << key;
    }
    if (itemGone && !still.isEmpty() && m_round < kMostActionRounds) {
        ++m_round;
        m_roundKeys = still;
        if (m_send(still))
            return;
    }
    finish(listed, true);
}

bool BatchedAction::takeRefused(const QSet<QString>& listed)
{
    QStringList refused;
    const QSet<QString> confirmed(m_last.confirmed.cbegin(), m_last.confirmed.cend());
    for (const QString& key : qAsConst(m_last.sent)) {
        if (!confirmed.contains(key))
            refused << key;
    }
    // The device did the refused request in order up to the item it stopped
    // at: what is gone before the first item still there went by this action
    // but its last, the item gone before; what is gone after it, or was
    // never sent, was gone before.
    int firstThere = refused.size();
    for (int i = 0; i < refused.size() && firstThere == refused.size(); ++i) {
        if (listed.contains(refused.at(i)))
            firstThere = i;
    }
    bool itemGone = false;
    for (int i = 0; i < refused.size(); ++i) {
        if (listed.contains(refused.at(i)))
            continue;
        itemGone = true;
        if (m_last.perItem || i > firstThere || i == firstThere - 1)
            m_goneBefore.insert(refused.at(i));
    }
    // A refusal that left every item of it in place stopped at an item that
    // was there: the one taken for a gone item before was this action's.
    if (!itemGone && !m_stopGuess.isEmpty())
        m_goneBefore.remove(m_stopGuess);
    m_stopGuess = !m_last.perItem && firstThere > 0 ? refused.at(firstThere - 1) : QString();
    const QSet<QString> sent(m_last.sent.cbegin(), m_last.sent.cend());
    for (const QString& key : qAsConst(m_roundKeys)) {
        if (!sent.contains(key) && !listed.contains(key))
            m_goneBefore.insert(key);
    }
    return itemGone;
}

void BatchedAction::finish(const QSet<QString>& listed, bool read)
{
    m_active = false;
    int notDone = 0;
    int gone = 0;
    for (const QString& key : qAsConst(m_chosen)) {
        if (read ? listed.contains(key) : !m_confirmed.contains(key))
            ++notDone;
        else if (m_goneBefore.contains(key))
            ++gone;
    }
    const int done = m_chosen.size() - notDone - gone;
    if (read && done == 0 && gone == 0 && m_last.refused) {
        m_hooks.say(m_last.plainFailure, true, m_last.plainCode);
        return m_hooks.choose(m_chosen);
    }
    m_hooks.say(words(m_chosen.size(), done, gone, notDone), notDone > 0, 0);
}

QString BatchedAction::words(int chosen, int done, int gone, int notDone) const
{
    if (notDone == 0) {
        switch (m_verb) {
        case Moved:
            return tr("%1 chosen: %2 moved, %n were already gone.", "", gone).arg(shownCount(chosen), shownCount(done));
        case Restored:
            return tr("%1 chosen: %2 restored, %n were already gone.", "", gone).arg(shownCount(chosen), shownCount(done));
        case Deleted:
            break;
        }
        return tr("%1 chosen: %2 deleted, %n were already gone.", "", gone).arg(shownCount(chosen), shownCount(done));
    }
    const QString reason = m_last.refused ? m_last.reason.trimmed() : QString();
    QString said;
    switch (m_verb) {
    case Moved:
        said = gone > 0 ? tr("%1 chosen: %2 moved, %3 not moved, %4 already gone.")
                              .arg(shownCount(chosen), shownCount(done), shownCount(notDone), shownCount(gone))
                        : tr("%1 chosen: %2 moved, %3 not moved.").arg(shownCount(chosen), shownCount(done), shownCount(notDone));
        break;
    case Restored:
        said = gone > 0 ? tr("%1 chosen: %2 restored, %3 not restored, %4 already gone.")
                              .arg(shownCount(chosen), shownCount(done), shownCount(notDone), shownCount(gone))
                        : tr("%1 chosen: %2 restored, %3 not restored.")
                              .arg(shownCount(chosen), shownCount(done), shownCount(notDone));
        break;
    case Deleted:
        said = gone > 0 ? tr("%1 chosen: %2 deleted, %3 not deleted, %4 already gone.")
                              .arg(shownCount(chosen), shownCount(done), shownCount(notDone), shownCount(gone))
                        : tr("%1 chosen: %2 deleted, %3 not deleted.")
                              .arg(shownCount(chosen), shownCount(done), shownCount(notDone));
        break;
    }
    return reason.isEmpty() ? said : said + QLatin1Char(' ') + reason;
}
