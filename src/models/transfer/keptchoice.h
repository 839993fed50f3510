#pragma once

#include "models/file/heldselection.h"

#include <QtCore/QSet>
#include <QtCore/QtGlobal>

// What a paged transfer list keeps of the user's choice while its rows are
// read again page by page: the chosen tasks not read again yet (by id, with
// their records, so that an action still reaches them), how many rows were
// shown before (read again as far), and whether "select all" is still reading
// the pages not shown, choosing every row that comes. The list reads on
// while any of these wants a page; at the last page what is still away is
// gone from the list (finished, deleted) and so no longer chosen.
class KeptChoice {
public:
    // A reload starts with so many rows shown.
    void reloading(int shown) { m_extent = qMax(m_extent, shown); }
    // Page 1 is about to replace the rows; before (what is chosen now, the
    // tasks away included) is chosen again on them: nothing is away meanwhile.
    void replacing() { m_away.items.clear(); }
    // Page 1 replaced the rows: what before held that is not among found
    // (the ids chosen again on the new rows) waits for the next pages.
    void firstPage(const HeldSelection& before, const QSet<qlonglong>& found)
    {
        m_away.items.clear();
        for (const HeldItem& item : before.items) {
            if (!found.contains(item.id.toLongLong()))
                m_away.add(-1, item.id, item.record);
        }
    }
    // A row read: whether it is one chosen before (it is then no longer away).
    bool claim(qlonglong id) { return removeAway(id); }
    // A task left the list (finished, deleted): it is no longer chosen.
    bool drop(qlonglong id) { return removeAway(id); }
    // "Select all": every row read from now on is chosen.
    void chooseEverything() { m_everything = true; }
    bool everything() const { return m_everything; }
    // Whether another page is wanted with shown rows.
    bool readOn(int shown) const { return m_everything || !m_away.isEmpty() || shown < m_extent; }
    // The last page came, or the user chose anew: nothing more is owed.
    void settle()
    {
        m_away.items.clear();
        m_everything = false;
        m_extent = 0;
    }
    // The user's own choice replaces what was kept (the reading goes on for
    // the rows shown before).
    void forgetAway()
    {
        m_away.items.clear();
        m_everything = false;
    }
    const HeldSelection& away() const { return m_away; }
    int awayCount() const { return m_away.size(); }

private:
    bool removeAway(qlonglong id)
    {
        for (int i = 0; i < m_away.items.size(); ++i) {
            if (m_away.items.at(i).id.toLongLong() == id) {
                m_away.items.removeAt(i);
                return true;
            }
        }
        return false;
    }

    HeldSelection m_away;
    int m_extent = 0;
    bool m_everything = false;
};
