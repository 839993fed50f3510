#pragma once

#include "models/file/listreading.h"

#include <QtCore/QHash>
#include <QtCore/QObject>

#include <functional>

// One reading of a list for the outcome of a batched action, as a job of its
// own: the list's listing read from its first page into a reading of its own
// (ListReading::newReading), never into the rows a view shows, page by page
// by the list's own page answers. It answers once, whole or not, with the
// items it listed, and says how far it has come meanwhile. Where the list
// keeps its order (ListReading::itemsInOrder) it stops once it has met or
// passed the place of every item sought: a reading costs what the action
// did, not the whole list. A list that makes no reading of its own reads
// itself.
class OutcomeReading : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(bool whole, const QSet<ItemIdentity>& items)>;

    OutcomeReading(ListReading& list, QObject* parent);
    ~OutcomeReading() override;

    // Reads from the first page and answers once through done. sought: the
    // items whose presence it is for (empty: every item).
    void read(const ItemIdentities& sought, Done done);
    // A page answer of the list: the reading goes on once it is in.
    void pageAnswered();
    bool reading() const { return m_reading; }
    // The last reading, whole, read to its end and of its own, while it is
    // held: the list may take its rows. Null otherwise.
    ListReading* wholeReading() const { return m_whole ? m_read : nullptr; }
    // The reading held is let go.
    void release();

    // A bound on the pages one reading asks for.
    static constexpr int kMostPages = 5000;

signals:
    // Entries read so far, of how many the list's source says (-1: unknown).
    void progressed(int read, qint64 total);

private:
    void end(bool whole);
    // Every item sought is listed, or the reading is past its place.
    bool pastEverySought();

    ListReading& m_list;
    ListReading* m_read = nullptr; // the reading under way or held
    bool m_reading = false;
    bool m_whole = false;
    int m_pages = 0;
    int m_pageAskedAt = -1; // the reading's pages taken when it asked its last page
    ItemIdentities m_sought;
    QHash<ItemIdentity, int> m_shownPlace; // where the list's rows had each item, where it keeps its order
    Done m_done;
};
