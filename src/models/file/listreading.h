#pragma once

#include "models/file/itemidentity.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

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

// What "select all" (AllGathering) reads of its list, implemented once by
// each list that gathers. The page functions are ListReading's own: a list
// that is both implements them once.
class GatheredList {
public:
    // Its pages: whether one is left, ask the next one, whether one is out.
    virtual bool pageLeft() const = 0;
    virtual void askPage() = 0;
    virtual bool pageOut() const = 0;

    // Its selection: exactly these rows; how many items are selected;
    // whether every row there is now is.
    virtual void selectRows(const QList<int>& rows) = 0;
    virtual int selectedCount() const = 0;
    virtual bool everyRowSelected() const = 0;

    // Once no page is left: whether the rows are not the list as its source
    // counts it now (an item came twice, the source's total moved or differs
    // from the rows, a change notice came); and back to the first page for a
    // gathering again (false: nothing went out).
    virtual bool changedWhileGathered() const { return false; }
    virtual bool gatherAgain() { return false; }
    // How many items the list's source says there are; -1: it does not say.
    virtual qint64 sourceTotal() const { return -1; }
    // The source gives no total, so that an item taken out under the paging
    // goes unnoticed: a finished gathering is read once more from the first
    // page (gatherAgain()).
    virtual bool confirmsByReadingAgain() const { return false; }
    // What a reading again compares: the items the rows hold now, by
    // identity (asked only where confirmsByReadingAgain()).
    virtual QSet<ItemIdentity> readingItems() const { return {}; }

    // A list that can name every item at once (a local table, read in one
    // statement) gathers so instead of paging: the gathering selects the rows
    // there are and calls gatherAll(), which asks; the list chooses what the
    // answer names and tells the gathering (AllGathering::gathered()).
    virtual bool gathersAll() const { return false; }
    virtual void gatherAll() {}

protected:
    ~GatheredList() = default;
};
