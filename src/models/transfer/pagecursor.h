#pragma once

// Where a paged list stands with its reader: the next page to ask for, whether
// more may come, and which answers are still owed. A reader answers in the
// order it was asked, so an answer owed from before a reload is known as stale
// by counting, and is dropped rather than read as the new page 1.
class PageCursor {
public:
    explicit PageCursor(int pageSize)
        : m_pageSize(pageSize)
    {
    }

    int pageSize() const { return m_pageSize; }
    int nextPage() const { return m_nextPage; }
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
    // Back to page 1; false while a reload is under way.
    bool reset()
    {
        if (m_resetting)
            return false;
        m_resetting = true;
        m_more = true;
        m_loading = false;
        m_nextPage = 1;
        m_stale = m_owed;
        return true;
    }
    // Back to page 1 even while a reload is under way (a list whose subject or
    // rows changed since it asked): every answer still owed is dropped.
    void restart()
    {
        m_resetting = false;
        reset();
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
            ++m_nextPage;
        if (received < m_pageSize)
            m_more = false;
        m_loading = false;
        m_resetting = false;
    }

private:
    int m_pageSize;
    int m_nextPage = 1;
    int m_owed = 0;
    int m_stale = 0;
    bool m_more = true;
    bool m_loading = false;
    bool m_resetting = false;
};
