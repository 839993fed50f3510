#pragma once

// What a user sees of a device's file lists in the main window, and the steps
// taken on them: the folder level on top and its rows, a row chosen, a folder
// opened, the path bar's root, a button of the selection's tool bar.
// Header-only: the test links zandoril_core.

#include "windowuser.h"

class FileRows {
public:
    explicit FileRows(const WindowUser& user)
        : u(user)
    {
    }

    // The folder level on top: levels stack in the walk's order.
    QQuickItem* currentView() const
    {
        QQuickItem* top = nullptr;
        for (QQuickItem* i : u.shown()) {
            if (WindowUser::isType(i, "AllDataView") || WindowUser::isType(i, "LabelDataView"))
                top = i;
        }
        return top;
    }
    QList<QQuickItem*> rows() const
    {
        QList<QQuickItem*> out;
        QQuickItem* view = currentView();
        for (QQuickItem* i : view ? PageHost::itemsUnder(view) : QList<QQuickItem*>()) {
            if (i->isVisible() && (WindowUser::isType(i, "CellListItem") || WindowUser::isType(i, "CellGridItem")))
                out << i;
        }
        return out;
    }
    QQuickItem* row(const QString& name) const
    {
        for (QQuickItem* i : rows()) {
            if (i->property("fileName").toString() == name)
                return i;
        }
        return nullptr;
    }
    QStringList selected() const
    {
        QStringList names;
        for (QQuickItem* i : rows()) {
            if (i->property("selected").toBool())
                names << i->property("fileName").toString();
        }
        return names;
    }
    // One folder level shows once the stack's move has ended.
    bool settled() const
    {
        return QTest::qWaitFor([&] {
            int views = 0;
            for (QQuickItem* i : u.shown())
                views += WindowUser::isType(i, "AllDataView") ? 1 : 0;
            return views <= 1 && !u.busy();
        }, WindowUser::kWaitMs);
    }
    bool openFolder(const QString& name) const
    {
        QQuickItem* before = currentView();
        // A list that redraws replaces its rows: the user finds the row again.
        if (!QTest::qWaitFor([&] { return u.doubleClick(row(name)); }, WindowUser::kWaitMs))
            return false;
        return QTest::qWaitFor([&] { return currentView() != before; }, WindowUser::kWaitMs) && settled();
    }
    // The path bar's first crumb is the root.
    bool backToTheRoot(const QString& rootCrumb = QStringLiteral("All"),
                       const QString& rootRow = QStringLiteral("Documents")) const
    {
        if (!u.click(u.await([&] { return u.withText(rootCrumb); })))
            return false;
        return u.await([&] { return row(rootRow); }) != nullptr && settled();
    }
    // Only this row selected, as a user gets it by looking and clicking.
    bool selectOnly(const QString& name) const
    {
        if (!u.await([&] { return row(name); }) || !QTest::qWaitFor([&] { return !u.busy(); }, WindowUser::kWaitMs))
            return false;
        if (selected() == QStringList{name})
            return true;
        if (selected().contains(name) && !u.click(row(name)))
            return false;
        return u.click(row(name))
            && QTest::qWaitFor([&] { return selected() == QStringList{name}; }, WindowUser::kWaitMs);
    }
    // Adds a row to the selection through its check box.
    bool addToSelection(const QString& name) const
    {
        QQuickItem* r = u.await([&] { return row(name); });
        // The check mark at the row's start.
        QQuickItem* box = r ? u.first([&](QQuickItem* i) {
            return r->isAncestorOf(i) && i->property("source").toString().contains(QLatin1String("/check_"));
        })
                            : nullptr;
        return u.click(box) && QTest::qWaitFor([&] { return selected().contains(name); }, WindowUser::kWaitMs);
    }
    // A button of the selection's tool bar, by its icon.
    QQuickItem* toolButton(const QString& icon) const
    {
        if (!settled())
            return nullptr;
        return u.await([&] { return u.withProperty("iconName", icon); });
    }

private:
    const WindowUser& u;
};
