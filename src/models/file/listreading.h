#pragma once

#include "models/file/itemidentity.h"

#include <QtCore/QSet>

// What the outcome of a batched action reads of its list, implemented once by
// each list: its items now, by identity, and its own pages. A reading is
// whole when every page it asked for was taken in, whatever the pages did to
// the rows (a page of a list by day may add no row at all).
class ListReading {
public:
    // The items the rows hold now.
    virtual QSet<ItemIdentity> readingItems() const = 0;
    // Back to the first page, the rows let go.
    virtual void readFromStart() = 0;
    virtual bool pageLeft() const = 0;
    // Asks the next page; pageOut() holds until its answer is in.
    virtual void askPage() = 0;
    virtual bool pageOut() const = 0;
    // How many page answers the list has taken in so far; a failed page
    // leaves it as it was.
    virtual int pagesTaken() const = 0;

protected:
    ~ListReading() = default;
};
