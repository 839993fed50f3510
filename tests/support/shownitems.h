#pragma once

// What a window shows, for tests that look at the client's whole window:
// a visible item by object name (pop-ups included: they sit under the
// window's content item) and the texts visible items show.
// Header-only.

#include <QtCore/QStringList>
#include <QtQuick/QQuickItem>

#include <algorithm>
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

// The item that a press at scenePos reaches under root, as the window picks
// it: the topmost visible, enabled item that takes mouse buttons and holds the
// point (children above their parent, in the order of their z).
inline QQuickItem* pressedAt(QQuickItem* root, const QPointF& scenePos)
{
    if (!root || !root->isVisible() || !root->isEnabled())
        return nullptr;
    const QPointF local = root->mapFromScene(scenePos);
    if (root->clip() && !root->contains(local))
        return nullptr;
    QList<QQuickItem*> children = root->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (QQuickItem* hit = pressedAt(*it, scenePos))
            return hit;
    }
    return root->acceptedMouseButtons() != Qt::NoButton && root->contains(local) ? root : nullptr;
}

// Whether a click at the centre of target reaches target (or an item inside
// it). Until a new pop-up or list is laid out, which happens a frame after it
// shows, its entries may lie on one another and another one takes the click.
inline bool clickReaches(QQuickItem* root, QQuickItem* target)
{
    if (!target || !target->isVisible())
        return false;
    QQuickItem* hit = pressedAt(root, target->mapToScene(QPointF(target->width() / 2, target->height() / 2)));
    return hit && (hit == target || target->isAncestorOf(hit));
}

} // namespace ShownItems
