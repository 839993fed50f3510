#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>

#include "types/extlink.h"

// One page of share links and the paging request that produced it.
class Extlinks {
public:
    Extlinks() = default;
    Extlinks(int offset, int count, bool isSort, int condition, int queryType)
        : offset(offset), count(count), isSort(isSort), condition(condition), queryType(queryType) {}

    QList<Extlink> list;
    int offset = 0;     // row offset of the page
    int count = 0;      // rows asked for
    bool isSort = false;
    int condition = 0;
    int queryType = 0;
};

Q_DECLARE_METATYPE(Extlinks)
