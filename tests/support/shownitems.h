#pragma once

// What a window shows, for tests that look at the client's whole window:
// a visible item by object name (pop-ups included: they sit under the
// window's content item) and the texts visible items show.
// Header-only.

#include <QtCore/QStringList>
#include <QtQuick/QQuickItem>

#include <functional>

namespace ShownItems {

// The first visible item under root (root included) that matches; a hidden
// item hides everything under it.
inline QQuickItem* first(QQuickItem* root, const std::function<bool(QQuickItem*)>& match)
{
    QList<QQuickItem*> items{root};
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeLast();
        if (!item || !item->isVisible())
            continue;
        if (match(item))
            return item;
        items << item->childItems();
    }
    return nullptr;
}

inline QQuickItem* named(QQuickItem* root, const QString& name)
{
    return first(root, [&](QQuickItem* item) { return item->objectName() == name; });
}

// The texts of visible, not transparent items under root that draw a text of
// their own (they have a font).
inline QStringList texts(QQuickItem* root)
{
    QStringList out;
    QList<QQuickItem*> items{root};
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeLast();
        if (!item || !item->isVisible() || item->opacity() <= 0)
            continue;
        const QVariant text = item->property("text");
        if (text.isValid() && !text.toString().isEmpty() && item->metaObject()->indexOfProperty("font") >= 0)
            out << text.toString();
        items << item->childItems();
    }
    return out;
}

} // namespace ShownItems
