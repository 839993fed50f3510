#pragma once

#include "models/file/itemidentity.h"
#include "types/zrfileinfo.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class QObject;

// What the outcome of a batched action reads of its list, implemented once by
// each list: its items now, by identity, its own pages, and a reading of its
// own. A reading is whole when every page it asked for was taken in, whatever
// the pages did to the rows (a page of a list by day may add no row at all).
// The outcome reads into a reading of its own (newReading()), never into the
// rows a view shows: those stay as they are until the action has ended.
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
    // How far a reading has come: the entries it holds, and how many its
    // source says there are (-1: it does not say).
    virtual int entriesRead() const = 0;
    virtual qint64 sourceTotal() const { return -1; }
    // Its items in the order of a listing that never moves an item that
    // stays (a recycle bin, by the time of deletion): a reading that has
    // passed the place of every item it looks for can stop there. Empty
    // where the order may change.
    virtual ItemIdentities itemsInOrder() const { return {}; }
    // The same listing read into rows of its own, which no view shows: a
    // list of the same kind, set as this one is, a child of parent, each of
    // whose page answers calls pageIn (queued). Null where none can be made.
    virtual ListReading* newReading(QObject* parent, std::function<void()> pageIn)
    {
        Q_UNUSED(parent)
        Q_UNUSED(pageIn)
        return nullptr;
    }
    // A reading newReading() made is no longer needed: it goes.
    virtual void endReading() {}
    // Whether a page can go out now (false: the device is offline).
    virtual bool canRead() const { return true; }

    // An item as a reading gives it: a device file's id; an entry of
    // attached storage or a Samba share its path with the size and time the
    // listing gave.
    static ItemIdentity identityOf(const ZrFileInfo& f);
    static QSet<ItemIdentity> identitiesOf(const QList<ZrFileInfo>& files);
    static ItemIdentities keysOfIds(const QMap<int, qint64>& ids);
    static ItemIdentities keysOfFiles(const QList<ZrFileInfo>& files);
    // The ids and the paths items name, in order (the items' places as rows).
    static QMap<int, qint64> idsOfKeys(const ItemIdentities& items);
    static QStringList pathsOfKeys(const ItemIdentities& items);
    // Whether a page of the device service zr can go out now: false while
    // its device is offline (anything not a device service can always read).
    static bool onlineAt(const QObject* zr);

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
