#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>

#include <functional>

// A page of a list's own that failed while a batched action was under way
// (its connection shut with the action's lost answer): the action's words
// say what happened, the rows stay, and the page is asked again once the
// action has ended. While the device is still away that page fails again:
// it is asked again after a pause, as the action waits for its route, and
// only past the same bound is its failure the list's to say.
class PageAgain : public QObject {
    Q_OBJECT
public:
    // ask: asks the list's next page (false: none left, or nothing went out).
    PageAgain(QObject* parent, std::function<bool()> ask);

    // A page failed under the action: it is asked again at its end.
    void failedUnderAction() { m_wanted = true; }
    void actionEnded();
    // A page failed with no action under way: true when it is one asked
    // again, and it is asked once more after a pause; false once the bound
    // has passed, or for any other page.
    bool failedAgain();
    // A page came in: nothing is owed any more.
    void pageIn();

private:
    void askNow();

    std::function<bool()> m_ask;
    bool m_wanted = false;
    bool m_asking = false;
    int m_pauseMs = 0;
    quint64 m_ticket = 0;
    QElapsedTimer m_clock; // since the action ended
};
