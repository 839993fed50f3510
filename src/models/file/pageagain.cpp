/*
 * Asks for a page once an action has ended, and again after growing pauses while the asking fails,
 * until the page is in or the allowed time is used up.
 */
#include "pageagain.h"

#include "models/file/batchedaction.h"
#include "utils/logcategories.h"

#include <QtCore/QTimer>

#include <utility>

PageAgain::PageAgain(QObject* parent, std::function<bool()> ask)
    : QObject(parent)
    , m_ask(std::move(ask))
{
}

void PageAgain::actionEnded()
{
    if (!std::exchange(m_wanted, false))
        return;
    m_clock.start();
    m_pauseMs = BatchedAction::routePauseMs();
    askNow();
}

bool PageAgain::failedAgain()
{
    if (!m_asking)
        return false;
    m_asking = false;
    const qint64 left = BatchedAction::routeWaitMs() - m_clock.elapsed();
    if (left <= 0)
        return false;
    // The pause is cut to the time left: with 800 ms due but 500 left, it waits 500.
    const int pause = int(qMin<qint64>(m_pauseMs, left));
    m_pauseMs = qMin(m_pauseMs * 2, BatchedAction::kRouteLongestPauseMs);
    qCInfo(lcUi) << "PageAgain - the device is still away; the page is asked again in" << pause << "ms.";
    const quint64 ticket = ++m_ticket;
    QTimer::singleShot(pause, this, [this, ticket] {
        if (ticket == m_ticket)
            askNow();
    });
    return true;
}

void PageAgain::pageIn()
{
    // A new ticket makes a timer still pending do nothing when it fires.
    ++m_ticket;
    m_asking = false;
}

void PageAgain::askNow()
{
    m_asking = m_ask();
}
