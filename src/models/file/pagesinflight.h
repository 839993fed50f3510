#pragma once

#include "protocols/dirpathresp.h"

#include <QtCore/QList>
#include <QtCore/QMap>

// The pages of one list that are out at once, by the position each was asked
// from, in the order they were asked. Their answers are taken in in that
// order: one that comes before its turn waits here until the pages before it
// are in.
class PagesInFlight {
public:
    void asked(qint64 at) { m_out.append(at); }
    bool isEmpty() const { return m_out.isEmpty(); }
    int count() const { return m_out.size(); }
    // The position the last page was asked from; -1 when none is out.
    qint64 last() const { return m_out.isEmpty() ? -1 : m_out.last(); }
    // An answer that is out behind another page: it waits for its turn.
    bool early(const DirPathResp& resp) const;
    void keep(const DirPathResp& resp) { m_early.insert(resp.askedFrom, resp); }
    // The answer in turn is being taken in: it is out no more.
    void taken(const DirPathResp& resp);
    // The answer whose turn has come, when it came early; false when it has
    // not come yet.
    bool next(DirPathResp& resp);
    // Every page out is let go: their answers are not this list's any more.
    void clear();

private:
    QList<qint64> m_out;
    QMap<qint64, DirPathResp> m_early;
};
