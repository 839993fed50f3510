#pragma once

#include "types/zrfileinfo.h"

#include <QtCore/QString>

// The order in which the device lists a folder, as a list asked for it:
// folders first, then by the column (1 name, 2 creation time, 3 last change,
// 4 size), ascending or descending; entries the column does not tell apart in
// ascending name order. Names compare without regard to case; names that
// differ only in case by their UTF-8 bytes, so that the order is total. A list
// places the rows it makes itself (a renamed entry, a new folder) by it.
struct ListOrder {
    enum Column { Name = 1, Created = 2, Modified = 3, Size = 4 };

    // The order of a listing asked with the sort type and flag of the pages
    // (the flag true: ascending). An unknown column is the last change.
    static ListOrder of(int sortType, bool isSort);
    // Negative, 0 or positive as a comes before, with or after b by name.
    static int compareNames(const QString& a, const QString& b);

    // a comes before b. Only meaningful while known.
    bool before(const ZrFileInfo& a, const ZrFileInfo& b) const;

    bool known = false; // false: the list does not know its order (a search)
    Column column = Modified;
    bool ascending = false;
};
