/*
 * Holds early answers back until their turn: with pages out from 0, 50 and 100, the answer for 50
 * waits until 0 is taken.
 */
#include "pagesinflight.h"

bool PagesInFlight::early(const DirPathResp& resp) const
{
    // Index 0 is in turn and -1 is not out, so neither is early.
    return m_out.indexOf(resp.askedFrom) > 0;
}

void PagesInFlight::taken(const DirPathResp& resp)
{
    if (!m_out.isEmpty() && m_out.first() == resp.askedFrom)
        m_out.removeFirst();
}

bool PagesInFlight::next(DirPathResp& resp)
{
    if (m_out.isEmpty() || !m_early.contains(m_out.first()))
        return false;
    resp = m_early.take(m_out.first());
    return true;
}

void PagesInFlight::clear()
{
    m_out.clear();
    m_early.clear();
}
