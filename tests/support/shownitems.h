#pragma once

// What a window shows, for tests that look at the client's whole window:
// a visible item by object name (pop-ups included: they sit under the
// window's content item) and the texts visible items show.
// Header-only.

#include <QtCore/QRegularExpression>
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

// Whether the item is a button of any kind: a Controls button or menu entry,
// or one of the pages' own button types (their type names say "Button").
inline bool isButton(QQuickItem* item)
{
    return item->inherits("QQuickAbstractButton")
        || QString::fromLatin1(item->metaObject()->className()).contains(QLatin1String("Button"));
}

// The QML type name of an item, without the engine's numbering.
inline QString typeName(QQuickItem* item)
{
    static const QRegularExpression numbering(QStringLiteral("_QML(TYPE)?_\\d+$"));
    return QString::fromLatin1(item->metaObject()->className()).remove(numbering);
}

// The texts of visible buttons under root that do not fit their button: cut
// short (elided) or drawn past its edges. Each as "text (button type)".
inline QStringList cutButtonTexts(QQuickItem* root)
{
    QStringList out;
    QList<QQuickItem*> buttons;
    QList<QQuickItem*> items{root};
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeLast();
        if (!item || !item->isVisible() || item->opacity() <= 0)
            continue;
        if (isButton(item) && item->width() > 0)
            buttons << item;
        items << item->childItems();
    }
    for (QQuickItem* button : qAsConst(buttons)) {
        QList<QQuickItem*> inside = button->childItems();
        while (!inside.isEmpty()) {
            QQuickItem* item = inside.takeLast();
            if (!item->isVisible() || item->opacity() <= 0 || isButton(item))
                continue;
            inside << item->childItems();
            const QString text = item->property("text").toString();
            if (!item->inherits("QQuickText") || text.trimmed().isEmpty())
                continue;
            const qreal painted = item->property("contentWidth").toReal();
            const int align = item->property("effectiveHorizontalAlignment").toInt();
            const qreal padLeft = item->property("leftPadding").toReal();
            const qreal padRight = item->property("rightPadding").toReal();
            qreal left = padLeft;
            if (align & Qt::AlignHCenter)
                left = padLeft + (item->width() - padLeft - padRight - painted) / 2;
            else if (align & Qt::AlignRight)
                left = item->width() - padRight - painted;
            const qreal start = item->mapToItem(button, QPointF(left, 0)).x();
            const bool cut = item->property("truncated").toBool();
            const bool past = start < -1 || start + painted > button->width() + 1;
            if (cut || past)
                out << QStringLiteral("%1 (%2)").arg(text, typeName(button));
        }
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
