#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>

class BatchedAction;

// What a list shows of its batched action under way: how far it has come
// (items done of the chosen ones; 0 of 0 while none is), and, while its
// outcome waits or reads, the words of what it waits for over the list's
// loading cover.
class ActionCover : public QObject {
    Q_OBJECT
public:
    // show and hide: the list's loading cover.
    ActionCover(QObject* parent, BatchedAction& action, std::function<void()> show, std::function<void()> hide);

    int done() const { return m_done; }
    int total() const { return m_total; }
    QString words() const { return m_words; }
    // The outcome's words ("Checking 1,440 of 19,203…"); empty: it is over.
    void say(const QString& words);

signals:
    void progressChanged();
    void wordsChanged();

private:
    void progressed(int done, int chosen);

    std::function<void()> m_show;
    std::function<void()> m_hide;
    int m_done = 0;
    int m_total = 0;
    QString m_words;
    bool m_covered = false; // the outcome showed the list's loading
};
