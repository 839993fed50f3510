/*
 * Finds and works the items of a file page by polling the live item tree, as a user would look
 * again after each change. No item is kept from one call to the next: view() picks the level on
 * top, and rows, status bar, column heads and boxes are searched for beneath it. Moves click
 * through the WindowUser and then wait until the result shows, so a true result means the page has
 * reached the new state. Items out of sight are brought in with wheel events, with the list's
 * position read again between turns.
 */
#include "filepages.h"

#include "pagehost.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtGui/QWheelEvent>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <algorithm>

namespace {

// The limit of each single wait, not of a whole move. A move that chains several waits, such as
// openFolder(), can take a few times as long before it fails.
constexpr int kWait = WindowUser::kWaitMs;

} // namespace

// Levels are known by three properties they have in common, not by their type, so the views of
// different pages all match. All three are required; the item must not be null.
bool FilePages::isDataView(const QQuickItem* item)
{
    const QMetaObject* meta = item->metaObject();
    return meta->indexOfProperty("ml") >= 0 && meta->indexOfProperty("fath") >= 0
        && meta->indexOfProperty("panel") >= 0;
}

QQuickItem* FilePages::view(const char* type) const
{
    QQuickItem* top = nullptr;
    for (QQuickItem* i : u.shown()) {
        // The loop runs on to the end on purpose: the last match is the topmost level. Null is
        // returned when none shows.
        if (isDataView(i) && (!type || WindowUser::isType(i, type)))
            top = i;
    }
    return top;
}

bool FilePages::settled() const
{
    return QTest::qWaitFor([&] {
        // Counted afresh at each poll. While one level slides over another the count is 2, and
        // before a page has loaded it is 0; neither is settled.
        int views = 0;
        for (QQuickItem* i : u.shown())
            views += isDataView(i) ? 1 : 0;
        return views == 1 && !u.busy();
    }, kWait);
}

bool FilePages::shows(const QString& name) const
{
    // The row comes first: settled() alone could be true of the old level, before the change has
    // begun.
    return u.await([&] { return row(name); }) && settled();
}

QList<QQuickItem*> FilePages::rowsUnder(QQuickItem* root)
{
    // A null root gives an empty list, so callers can pass view() on without a check. Hidden rows
    // are skipped, but rows a list is still building are not; namesUnder() sorts those out.
    QList<QQuickItem*> out;
    for (QQuickItem* i : root ? PageHost::itemsUnder(root) : QList<QQuickItem*>()) {
        if (i->isVisible() && (WindowUser::isType(i, "CellListItem") || WindowUser::isType(i, "CellGridItem")))
            out << i;
    }
    return out;
}

QQuickItem* FilePages::rowUnder(QQuickItem* root, const QString& name)
{
    for (QQuickItem* i : rowsUnder(root)) {
        if (i->property("fileName").toString() == name)
            return i;
    }
    return nullptr;
}

// A delegate a list still builds a piece at a time (a row past its edge)
// already sits, visible, in its content at no row's place: only the view's
// own item for the row's index is one of the rows it shows in order.
static bool laidOut(QQuickItem* row)
{
    const QVariant index = row->property("itemIndex");
    // A row without an index can't be checked against a view, so it counts as laid out.
    if (!index.isValid() || index.toInt() < 0)
        return true;
    for (QQuickItem* p = row->parentItem(); p; p = p->parentItem()) {
        // The nearest parent that offers itemAtIndex(int), as ListView and GridView do, decides.
        // Parents without it are passed over.
        if (p->metaObject()->indexOfMethod("itemAtIndex(int)") < 0)
            continue;
        QQuickItem* placed = nullptr;
        if (!QMetaObject::invokeMethod(p, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, placed), Q_ARG(int, index.toInt())))
            return true;
        // The view may hold another item for this index, or none yet; in both cases this row is a
        // leftover or unfinished one.
        return placed == row;
    }
    return true;
}

QStringList FilePages::namesUnder(QQuickItem* root)
{
    QList<QQuickItem*> list = rowsUnder(root);
    // This has to happen before sorting, since an unfinished row has a position too and would land
    // among the real ones.
    list.erase(std::remove_if(list.begin(), list.end(), [](QQuickItem* i) { return !laidOut(i); }), list.end());
    // Only the height on the page is compared. The stable sort leaves the cells of one grid line,
    // which share the same y, in the order the walk found them.
    std::stable_sort(list.begin(), list.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    QStringList names;
    for (QQuickItem* i : list)
        names << i->property("fileName").toString();
    return names;
}

// The names come in the walk's order, not from top to bottom as in namesUnder(), so several names
// should be compared without regard to order.
QStringList FilePages::selectedNames() const
{
    QStringList names;
    for (QQuickItem* i : rows()) {
        if (i->property("selected").toBool())
            names << i->property("fileName").toString();
    }
    return names;
}

QString FilePages::status() const
{
    QQuickItem* top = view();
    for (QQuickItem* i : top ? PageHost::itemsUnder(top) : QList<QQuickItem*>()) {
        if (WindowUser::isType(i, "CellStatusBar"))
            return statusOf(i);
    }
    return QString();
}

// Any visible item with a font property is taken for a text. One whose text is empty still adds
// its separating space to the result.
QString FilePages::statusOf(QQuickItem* bar)
{
    QStringList parts;
    for (QQuickItem* i : PageHost::itemsUnder(bar)) {
        if (i->isVisible() && i->metaObject()->indexOfProperty("font") >= 0)
            parts << i->property("text").toString();
    }
    return parts.join(QLatin1Char(' '));
}

// Only a total of exactly 1 takes the singular: "Total 1 item, loaded 1, selected 0", but "Total 0
// items, loaded 0, selected 0".
QString FilePages::statusWords(int total, int loaded, int selected)
{
    return QStringLiteral("Total %1 %2, loaded %3, selected %4")
        .arg(total)
        .arg(total == 1 ? QStringLiteral("item") : QStringLiteral("items"))
        .arg(loaded)
        .arg(selected);
}

QQuickItem* FilePages::headBox() const
{
    QQuickItem* top = view();
    for (QQuickItem* i : top ? PageHost::itemsUnder(top) : QList<QQuickItem*>()) {
        if (!WindowUser::isType(i, "CellHeadBar"))
            continue;
        for (QQuickItem* box : PageHost::itemsUnder(i)) {
            // The box is known by its picture, whose source contains "/check_" whether it is
            // ticked or not; headBoxTicked() then looks for "check_on".
            if (box->property("source").toString().contains(QLatin1String("/check_")))
                return box;
        }
    }
    return nullptr;
}

bool FilePages::headBoxTicked() const
{
    QQuickItem* box = headBox();
    // False also when there is no box at all, so a test for "not ticked" should check headBox() as
    // well.
    return box && box->property("source").toString().contains(QLatin1String("check_on"));
}

QQuickItem* FilePages::checkBox(const QString& name) const
{
    QQuickItem* r = row(name);
    // Each row has such a box, so the search is narrowed to items inside this row.
    return r ? u.first([&](QQuickItem* i) {
        return r->isAncestorOf(i) && i->property("source").toString().contains(QLatin1String("/check_"));
    })
             : nullptr;
}

// Heads are counted in the walk's order, hidden ones included, so a hidden column does not shift
// the others; sortShown() checks visibility itself. An index past the end gives null, and a
// negative one is not allowed.
QQuickItem* FilePages::column(int index) const
{
    QQuickItem* top = view();
    QList<QQuickItem*> heads;
    for (QQuickItem* i : top ? PageHost::itemsUnder(top) : QList<QQuickItem*>()) {
        if (WindowUser::isType(i, "CellSortText"))
            heads << i;
    }
    return index < heads.size() ? heads.at(index) : nullptr;
}

QString FilePages::sortShown() const
{
    // The order must match the indexes of column().
    static const char* const names[] = {"name", "time", "size"};
    for (int c = 0; c < 3; ++c) {
        QQuickItem* head = column(c);
        if (head && head->isVisible() && head->property("showIcon").toBool())
            return QString::fromLatin1(names[c]) + (head->property("isSort").toBool() ? " up" : " down");
    }
    return QString();
}

bool FilePages::openFolder(const QString& name) const
{
    // Kept only to be compared with the later top level, never used as an item, since it may be
    // gone by then.
    QQuickItem* before = view();
    // A list that redraws (a reload after an upload) replaces its rows: the
    // user finds the row again and double-clicks it.
    if (!QTest::qWaitFor([&] { return u.doubleClick(row(name)); }, kWait))
        return false;
    // Without the wait for another view, settled() could succeed at once on the old level, before
    // the new one is pushed.
    return QTest::qWaitFor([&] { return view() != before; }, kWait) && settled();
}

bool FilePages::openHomeEntry(const QString& name) const
{
    return u.click(u.awaitNamed(QStringLiteral("hpEntry_") + name)) && settled();
}

// rootRow should be a name that the level being left does not show; otherwise shows() can be
// satisfied before the page has moved.
bool FilePages::backToTheRoot(const QString& rootCrumb, const QString& rootRow) const
{
    return u.click(u.await([&] { return u.withText(rootCrumb); })) && shows(rootRow);
}

bool FilePages::selectRow(const QString& name) const
{
    // What the list shows once it is no longer busy (an answer still out may
    // change the selection, as a download's does when it is queued). A row
    // that already shows selected alone is left as it is (a click would
    // unselect it); with others selected, a click on it empties the selection
    // and the next one takes it.
    if (!u.await([&] { return row(name); }) || !QTest::qWaitFor([&] { return !u.busy(); }, kWait))
        return false;
    if (selectedNames() == QStringList{name})
        return true;
    // A list that reloads meanwhile replaces its rows: the user finds the row
    // again and clicks it.
    const auto clickRow = [&] { return QTest::qWaitFor([&] { return u.click(row(name)); }, kWait); };
    // With A and B selected and A wanted, the first click leaves nothing selected and the second
    // selects A. With only B selected this step is skipped and one click has to do.
    if (selectedNames().contains(name) && !clickRow())
        return false;
    // Compared with the whole selection, so any other row still selected makes this fail.
    return clickRow() && QTest::qWaitFor([&] { return selectedNames() == QStringList{name}; }, kWait);
}

bool FilePages::addToSelection(const QString& name) const
{
    // Clicks the box and not the row, as a click on the row would change what else is selected.
    // Only the named row is checked afterwards.
    return u.await([&] { return row(name); }) && u.click(checkBox(name))
        && QTest::qWaitFor([&] { return selectedNames().contains(name); }, kWait);
}

QQuickItem* FilePages::toolButton(const QString& icon) const
{
    // While levels move or an answer is out, the button found could belong to a page about to go.
    // Null is returned if the page never settles.
    if (!settled())
        return nullptr;
    return u.await([&] { return u.withProperty("iconName", icon); });
}

QQuickItem* FilePages::menuEntry(const QString& text) const
{
    return u.await([&]() -> QQuickItem* {
        QQuickItem* entry = u.first([&](QQuickItem* i) {
            // inherits() also matches types derived from the menu item, which a comparison of the
            // exact class name would miss.
            return i->inherits("QQuickMenuItem") && i->property("text").toString() == text;
        });
        QQuickItem* list = listOf(entry);
        if (!entry || !list)
            return nullptr;
        // The entry counts once its centre lies within the list's height. In a list still 90 high,
        // an entry 40 high at y 100 has its centre at 120, so the wait goes on until the list has
        // grown.
        const QPointF centre = entry->mapToItem(list, QPointF(entry->width() / 2, entry->height() / 2));
        return centre.y() > 0 && centre.y() < list->height() ? entry : nullptr;
    });
}

QQuickItem* FilePages::dialogYes(QQuickItem* root) const
{
    return u.await([&]() -> QQuickItem* {
        // The yes button is read from a property of the buttons row, so it is found whatever its
        // text says. The result stays null until the row exists and has set it.
        QQuickItem* buttons = u.first([&](QQuickItem* i) {
            return WindowUser::isType(i, "DialogButton") && (!root || root->isAncestorOf(i));
        });
        return buttons ? buttons->property("yesButton").value<QQuickItem*>() : nullptr;
    });
}

bool FilePages::choose(const QString& root, const QString& folder) const
{
    if (!u.awaitNamed(QStringLiteral("pickerOk"))) {
        qWarning() << "no destination picker shows";
        return false;
    }
    // Makes a finder instead of returning an item, because scrolling can replace the cells. The
    // inner function copies its arguments: references to them would dangle once cell() has
    // returned.
    const auto cell = [&](const char* type, const char* property, const QString& name) {
        return [=] {
            return u.first([&](QQuickItem* i) {
                return WindowUser::isType(i, type) && i->property(property).toString() == name;
            });
        };
    };
    if (!root.isEmpty()) {
        const auto rootCell = cell("SKFDiskCell", "diskName", root);
        // The finder runs again for the click, as the cell seen while scrolling may have been
        // replaced. An empty root skips this step and keeps the root already chosen.
        if (!scrollIntoView(rootCell) || !u.click(rootCell())) {
            qWarning() << "the picker shows no root" << root;
            return false;
        }
    }
    if (!folder.isEmpty()) {
        const auto folderCell = cell("SKFFolderCell", "dataName", folder);
        if (!scrollIntoView(folderCell) || !u.click(folderCell())) {
            qWarning() << "the picker shows no folder" << folder;
            return false;
        }
    }
    return true;
}

bool FilePages::confirmPick() const
{
    // Waiting for the button to go makes sure that the next step does not act on a picker still
    // closing.
    return u.click(u.awaitNamed(QStringLiteral("pickerOk")))
        && QTest::qWaitFor([&] { return !u.named(QStringLiteral("pickerOk")); }, kWait);
}

// Takes the centre as the measure, as that is where a click lands. In a list from 0 to 300, a row
// 40 high at y 270 is in view though its lower edge is cut off; at y 290 its centre is 310 and it
// is not. Parents that don't clip are ignored.
bool FilePages::inView(QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip() && !up->mapRectToScene(QRectF(0, 0, up->width(), up->height())).contains(centre))
            return false;
    }
    return true;
}

// Gives the nearest flickable above the item, which includes ListView and GridView as they derive
// from it. A null item gives null, so the result of a failed search can be passed in.
QQuickItem* FilePages::listOf(QQuickItem* item)
{
    QQuickItem* list = item ? item->parentItem() : nullptr;
    while (list && !list->inherits("QQuickFlickable"))
        list = list->parentItem();
    return list;
}

void FilePages::turnWheel(QQuickItem* list, bool down) const
{
    const QPointF at = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    // 120 is one notch of a common wheel, and a negative value scrolls towards the end. The event
    // goes to the window at the list's centre, so the item lying there gets it, as with a real
    // mouse.
    QWheelEvent wheel(at, u.window->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Lists read how fast the wheel turns from the events' times.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    // The clock is shared by all calls, so the times keep rising from one list to the next. The
    // added 1 keeps the first one from being 0.
    wheel.setTimestamp(ulong(clock.elapsed() + 1));
    QCoreApplication::sendEvent(u.window, &wheel);
}

bool FilePages::scrollIntoView(const std::function<QQuickItem*()>& find) const
{
    // A turn of the wheel flicks the list on past where the item first shows:
    // only a list at rest tells where the item stays, and which way to turn
    // next.
    int turns = 0;
    // QPointer turns null when its item is deleted, so the report after a failure can tell a
    // replaced item from one that is still there.
    QPointer<QQuickItem> lastList;
    QPointer<QQuickItem> lastItem;
    const bool shown = QTest::qWaitFor([&] {
        QQuickItem* item = find();
        QQuickItem* list = listOf(item);
        if (item) {
            lastItem = item;
            lastList = list;
        }
        // Nothing is turned while the list moves or the item is missing; the next poll looks
        // again.
        if (!item || (list && list->property("moving").toBool()))
            return false;
        if (inView(item))
            return true;
        // Without a list there is nothing to turn, but the item may still come into view by itself
        // before the time is up.
        if (!list)
            return false;
        // The item's middle is compared with the list's. In a list 400 high, a middle at 900 is
        // past 200 and turns down, while one at -50 turns up; an overshoot is thus corrected by
        // the next turn.
        turnWheel(list, item->mapToItem(list, QPointF(0, item->height() / 2)).y() > list->height() / 2);
        ++turns;
        u.drawn();
        return false;
    }, kWait);
    if (!shown) {
        tellWhereItIs(find(), turns);
        if (!find())
            qWarning().noquote() << "  the item last found is" << (lastItem ? "still there" : "gone");
        if (lastList)
            qWarning().noquote() << "  its list: contentY" << lastList->property("contentY").toReal()
                                 << "contentHeight" << lastList->property("contentHeight").toReal() << "height"
                                 << lastList->height() << "count" << lastList->property("count").toInt();
    }
    return shown;
}

void FilePages::tellWhereItIs(QQuickItem* item, int turns)
{
    // What a failed scroll saw, to tell a row never made from one that stays
    // clipped.
    if (!item) {
        qWarning().noquote() << "scrollIntoView: no item after" << turns << "turns of the wheel";
        return;
    }
    const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    qWarning().noquote() << "scrollIntoView: item" << item << "at" << at << "visible" << item->isVisible()
                         << "after" << turns << "turns of the wheel";
    if (QQuickItem* list = listOf(item)) {
        qWarning().noquote() << "  list" << list << list->mapRectToScene(QRectF(0, 0, list->width(), list->height()))
                             << "contentY" << list->property("contentY").toReal() << "contentHeight"
                             << list->property("contentHeight").toReal() << "originY"
                             << list->property("originY").toReal() << "atYEnd" << list->property("atYEnd").toBool()
                             << "moving" << list->property("moving").toBool() << "interactive"
                             << list->property("interactive").toBool();
    }
    // Each clipping parent is logged in scene coordinates, like the item above, so the one that
    // cuts it off can be read from the numbers.
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip())
            qWarning().noquote() << "  clipped by" << up
                                 << up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
    }
}

bool FilePages::scrollDownUntil(const std::function<bool()>& done) const
{
    // The wheel keeps turning while the list runs on, as a user spins it down a
    // long list; what is done is judged with the list at rest.
    return QTest::qWaitFor([&] {
        // The rows are fetched again at each poll, since a list replaces them as it scrolls. With
        // no rows there is no list to turn, and the loop just waits.
        const QList<QQuickItem*> shownRows = rows();
        QQuickItem* list = shownRows.isEmpty() ? nullptr : listOf(shownRows.first());
        const bool moving = list && list->property("moving").toBool();
        // Once done() holds, no more turns are sent, but success waits until the list rests.
        // done() is asked again at each poll, so if it stops holding while the list runs out, the
        // wheel goes on.
        if (done())
            return !moving;
        if (list) {
            turnWheel(list, true);
            u.drawn();
        }
        return false;
    }, kWait);
}
