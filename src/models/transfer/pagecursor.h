#pragma once

#include <QtCore/QtGlobal>

// Where a paged list stands with its reader: the next page to ask for, whether
// more may come, and which answers are still owed. A reader answers in the
// order it was asked, so an answer owed from before a reload is known as stale
// by counting, and is dropped rather than read as the new page 1. A reload
// asks for as many pages as were shown in one request (page 1, that many
// pages' rows), so that the rows in view are all read again at once. A list
// that reads on from the rows it holds (an offset, not a page number) uses
// it for whether its next request is the first.
class PageCursor {
public:
    explicit PageCursor(int pageSize)
        : m_pageSize(pageSize)
    {
    }

    int pageSize() const { return m_pageSize; }
    int nextPage() const { return m_nextPage; }
    // Rows the next request asks for: a page, or on a reload every page shown.
    int rowsAsked() const { return m_span * m_pageSize; }
    bool firstPage() const { return m_nextPage == 1; }
    bool more() const { return m_more; }
    bool loading() const { return m_loading; }
    bool resetting() const { return m_resetting; }

    // A page is asked for; false while one is owed or after the last page.
    bool begin()
    {
        if (m_loading || !m_more)
            return false;
        m_loading = true;
        ++m_owed;
        return true;
    }
    // Back to page 1, the first request reading shown rows (at least a
    // page); false while a reload is under way.
    bool reset(int shown = 0)
    {
        if (m_resetting)
            return false;
        m_resetting = true;
        m_more = true;
        m_loading = false;
        m_nextPage = 1;
        m_span = qMax(1, (shown + m_pageSize - 1) / m_pageSize);
        m_stale = m_owed;
        return true;
    }
    // Back to page 1 even while a reload is under way (a list whose subject or
    // rows changed since it asked): every answer still owed is dropped.
    void restart(int shown = 0)
    {
        m_resetting = false;
        reset(shown);
    }
    // The answer owed was asked from rows that have moved since (a row above
    // where it reads left the list): it is dropped, and may be asked again.
    void askAgain()
    {
        if (!m_loading)
            return;
        ++m_stale;
        m_loading = false;
    }
    // An answer came: true when it is the one the list waits for.
    bool accept()
    {
        if (m_owed == 0)
            return false;
        --m_owed;
        if (m_stale > 0) {
            --m_stale;
            return false;
        }
        return m_loading;
    }
    // An answer that names its request (folder and page), so that it is known
    // as the awaited one without counting.
    bool acceptKeyed(int pageIndex)
    {
        if (!m_loading || pageIndex != m_nextPage)
            return false;
        m_owed = 0;
        m_stale = 0;
        return true;
    }
    // The awaited answer is in place with received rows.
    void done(int received)
    {
        if (received > 0)
            m_nextPage += m_span;
        if (received < rowsAsked())
            m_more = false;
        m_span = 1;
        m_loading = false;
        m_resetting = false;
    }

private:
    int m_pageSize;
    int m_nextPage = 1;
    int m_span = 1; // pages the next request reads
    int m_owed = 0;
    int m_stale = 0;
    bool m_more = true;
    bool m_loading = false;
    bool m_resetting = false;
};
