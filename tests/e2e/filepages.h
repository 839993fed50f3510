#pragma once

// A user's moves on the file pages of a device opened in the main window. The
// level of a file page shown on top is its data view: the All page's levels,
// and the views of the label, Samba and other list pages (items with a list
// model and a folder). What the user looks at: the rows of the level on top,
// their selection, the status bar, the column heads; what the user does: opens
// a folder or a home menu entry, goes back to the root, selects rows, clicks
// a button of the selection's tool bar, picks a destination, turns the mouse
// wheel until a row shows.

#include "windowuser.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class QQuickItem;

class FilePages {
public:
    explicit FilePages(const WindowUser& user)
        : u(user)
    {
    }

    static bool isDataView(const QQuickItem* item);
    // The level on top (of that QML type, when given): levels stack in the
    // walk's order, the one pushed last is on top.
    QQuickItem* view(const char* type = nullptr) const;
    // One level only shows (no move between levels under way), and nothing is busy.
    bool settled() const;
    // Waits until the level on top shows the row and has settled.
    bool shows(const QString& name) const;

    static QList<QQuickItem*> rowsUnder(QQuickItem* root);
    static QQuickItem* rowUnder(QQuickItem* root, const QString& name);
    // The rows' names from top to bottom (a list lays them out in order, the
    // items themselves are not).
    static QStringList namesUnder(QQuickItem* root);
    QList<QQuickItem*> rows() const { return rowsUnder(view()); }
    QQuickItem* row(const QString& name) const { return rowUnder(view(), name); }
    QStringList rowNames() const { return namesUnder(view()); }
    QStringList selectedNames() const;
    // The status bar's words: "Total 7 items, loaded 7, selected 0".
    QString status() const;
    static QString statusOf(QQuickItem* bar);
    // The status bar's words for those counts.
    static QString statusWords(int total, int loaded, int selected);
    // The select-all box of the head bar of the level on top, and whether it
    // shows ticked.
    QQuickItem* headBox() const;
    bool headBoxTicked() const;
    // The check box at a row's start.
    QQuickItem* checkBox(const QString& name) const;
    // A column head of the level on top: 0 name, 1 time, 2 size.
    QQuickItem* column(int index) const;
    // The column whose head shows the sort arrow, and the way it points:
    // "name up", "time down" ... (up: ascending); empty when none shows it.
    QString sortShown() const;

    bool openFolder(const QString& name) const;
    // An entry of the device's home menu ("all", "tag", "samba" ...), once its
    // page shows a level.
    bool openHomeEntry(const QString& name) const;
    // The path bar's first crumb is the root; it shows rootRow.
    bool backToTheRoot(const QString& rootCrumb = QStringLiteral("All"),
                       const QString& rootRow = QStringLiteral("Documents")) const;
    // Only this row selected, as a user gets it looking at the list.
    bool selectRow(const QString& name) const;
    // Adds a row to the selection through its check box.
    bool addToSelection(const QString& name) const;
    // A button of the selection's floating tool bar, by its icon.
    QQuickItem* toolButton(const QString& icon) const;

    // An entry of the context menu shown, once the menu has laid it out
    // inside its own bounds (a menu just opened can still be its old height).
    QQuickItem* menuEntry(const QString& text) const;
    // The yes button of the dialog shown (its buttons row), under root when given.
    QQuickItem* dialogYes(QQuickItem* root = nullptr) const;

    // The destination picker: a root on its left (a disk, a share, a public
    // group; none: the one it opened on) and, when given, a folder of that
    // root's tree, chosen; then its OK, and the picker gone.
    bool choose(const QString& root, const QString& folder = QString()) const;
    bool confirmPick() const;
    bool pick(const QString& root, const QString& folder = QString()) const
    {
        return choose(root, folder) && confirmPick();
    }

    // The item's centre lies inside every clipping item above it: a click
    // there reaches it.
    static bool inView(QQuickItem* item);
    // The list (flickable) that holds the item.
    static QQuickItem* listOf(QQuickItem* item);
    // One turn of the mouse wheel over a list: towards its end when down.
    void turnWheel(QQuickItem* list, bool down) const;
    // Turns the mouse wheel over the list that holds the item until the item
    // shows; the item found again by find() after each turn.
    bool scrollIntoView(const std::function<QQuickItem*()>& find) const;
    // Turns the wheel down over the rows of the level on top until done().
    bool scrollDownUntil(const std::function<bool()>& done) const;

private:
    // Logs where the item is against its list and clipping items.
    static void tellWhereItIs(QQuickItem* item, int turns);

    const WindowUser& u;
};
