#pragma once

// While it lives, the client's table of received share links refuses every
// new row, as a database that cannot be written does; reads still work.

#include "../db/dbtestutil.h"

class LinkTableRefusal {
public:
    explicit LinkTableRefusal(const QString& dbPath)
        : m_raw(dbPath)
    {
        m_on = m_raw.exec(QStringLiteral("CREATE TRIGGER refuse_links BEFORE INSERT ON qv_extlink_list "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    ~LinkTableRefusal()
    {
        if (m_on)
            m_raw.exec(QStringLiteral("DROP TRIGGER refuse_links"));
    }
    LinkTableRefusal(const LinkTableRefusal&) = delete;
    LinkTableRefusal& operator=(const LinkTableRefusal&) = delete;
    bool isOn() const { return m_on; }

private:
    RawDb m_raw;
    bool m_on = false;
};
