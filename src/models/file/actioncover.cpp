/*
 * Relays a batched action's progress and waiting words as change signals, and shows or hides the
 * list's cover as the words come and go.
 */
#include "actioncover.h"

#include "models/file/batchedaction.h"

ActionCover::ActionCover(QObject* parent, BatchedAction& action, std::function<void()> show,
                         std::function<void()> hide)
    : QObject(parent)
    , m_show(std::move(show))
    , m_hide(std::move(hide))
{
    connect(&action, &BatchedAction::progressed, this, &ActionCover::progressed);
}

void ActionCover::progressed(int done, int chosen)
{
    if (done == m_done && chosen == m_total)
        return;
    m_done = done;
    m_total = chosen;
    emit progressChanged();
}

void ActionCover::say(const QString& words)
{
    // The outcome's words keep the action's cover up while it waits or reads.
    if (!words.isEmpty() && !m_covered) {
        // Only the change from no words to some shows the cover: "A" then "B" calls m_show once
        // but emits wordsChanged twice.
        m_covered = true;
        m_show();
    } else if (words.isEmpty() && m_covered) {
        m_covered = false;
        m_hide();
    }
    if (words == m_words)
        return;
    m_words = words;
    emit wordsChanged();
}
