#include "outcomereading.h"

OutcomeReading::OutcomeReading(ListReading& list, QObject* parent)
    : QObject(parent)
    , m_list(list)
{
}

OutcomeReading::~OutcomeReading()
{
    release();
}

void OutcomeReading::read(const ItemIdentities& sought, Done done)
{
    release();
    m_done = std::move(done);
    m_sought = sought;
    m_pages = 0;
    m_pageAskedAt = -1;
    m_shownPlace.clear();
    const ItemIdentities order = m_list.itemsInOrder();
    for (int i = 0; i < order.size(); ++i) {
        if (!m_shownPlace.contains(order.at(i)))
            m_shownPlace.insert(order.at(i), i);
    }
    m_reading = true;
    // Offline no page goes out: the reading ends at once, not whole.
    if (!m_list.canRead())
        return end(false);
    m_read = m_list.newReading(this, [this] { pageAnswered(); });
    if (!m_read)
        m_read = &m_list;
    m_reading = true;
    m_read->readFromStart();
    pageAnswered();
}

void OutcomeReading::pageAnswered()
{
    if (!m_reading || !m_read || m_read->pageOut())
        return;
    // The page asked for was not taken in (it failed): the reading is not
    // the list as it is.
    if (m_pageAskedAt >= 0 && m_read->pagesTaken() == m_pageAskedAt)
        return end(false);
    // Until its first page says, the total is the one the rows shown came with.
    const qint64 total = m_read->sourceTotal();
    emit progressed(m_read->entriesRead(), total > 0 ? total : m_list.sourceTotal());
    if (!m_read->pageLeft()) {
        m_whole = m_read != &m_list;
        return end(true);
    }
    if (pastEverySought())
        return end(true);
    if (++m_pages > kMostPages)
        return end(false);
    m_pageAskedAt = m_read->pagesTaken();
    m_read->askPage();
    if (!m_read->pageOut())
        end(false);
}

bool OutcomeReading::pastEverySought()
{
    if (m_shownPlace.isEmpty() || m_sought.isEmpty())
        return false;
    const ItemIdentities met = m_read->itemsInOrder();
    QSet<ItemIdentity> seen;
    seen.reserve(met.size());
    int passed = -1;
    for (const ItemIdentity& item : met) {
        seen.insert(item);
        passed = qMax(passed, m_shownPlace.value(item, -1));
    }
    // An item that stays keeps its place: one not met before an entry that
    // came after it is gone.
    for (const ItemIdentity& item : qAsConst(m_sought)) {
        const int place = m_shownPlace.value(item, -1);
        if (!seen.contains(item) && (place < 0 || place >= passed))
            return false;
    }
    return true;
}

void OutcomeReading::end(bool whole)
{
    m_reading = false;
    const QSet<ItemIdentity> items = whole ? m_read->readingItems() : QSet<ItemIdentity>();
    const Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(whole, items);
}

void OutcomeReading::release()
{
    if (m_read && m_read != &m_list)
        m_read->endReading();
    m_read = nullptr;
    m_reading = false;
    m_whole = false;
    m_done = nullptr;
}
