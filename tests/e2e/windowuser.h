#pragma once

// What a user does with the client's main window, and nothing more: finds what
// the window shows (by object name, type, text or a property), clicks, double
// clicks, types, drops files on it, and answers the desktop's file dialogs. A
// step that cannot be taken (the item is not shown) fails the test where it is.
// Header-only: the test links zandoril_core.

#include "pagehost.h"

#include "utils/handoff.h"

#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <atomic>
#include <functional>
#include <memory>

class WindowUser {
public:
    static constexpr int kWaitMs = 30000;

    explicit WindowUser(QQuickWindow* window = nullptr)
        : window(window)
    {
    }

    // Every item shown now, under the window's content (pop-ups included).
    QList<QQuickItem*> shown() const
    {
        QList<QQuickItem*> out;
        for (QQuickItem* item : PageHost::itemsUnder(window->contentItem())) {
            if (item->isVisible() && item->opacity() > 0)
                out << item;
        }
        return out;
    }
    QQuickItem* first(const std::function<bool(QQuickItem*)>& match) const
    {
        for (QQuickItem* item : shown()) {
            if (match(item))
                return item;
        }
        return nullptr;
    }
    QQuickItem* named(const QString& name) const
    {
        return first([&](QQuickItem* i) { return i->objectName() == name; });
    }
    QList<QQuickItem*> allNamed(const QString& name) const
    {
        QList<QQuickItem*> out;
        for (QQuickItem* item : shown()) {
            if (item->objectName() == name)
                out << item;
        }
        return out;
    }
    // The first shown item of a QML type ("AllDataView", "CellListItem").
    QQuickItem* ofType(const char* type) const
    {
        return first([&](QQuickItem* i) { return isType(i, type); });
    }
    QQuickItem* withProperty(const char* property, const QVariant& value) const
    {
        return first([&](QQuickItem* i) { return i->property(property) == value; });
    }
    QQuickItem* withText(const QString& text) const { return withProperty("text", text); }
    static bool isType(const QObject* o, const char* type)
    {
        const QString name = QString::fromLatin1(o->metaObject()->className());
        return name == QLatin1String(type) || name.startsWith(QLatin1String(type) + QLatin1Char('_'));
    }
    // Visible texts, for what the window says.
    QStringList texts() const
    {
        QStringList out;
        for (QQuickItem* item : shown()) {
            const QString text = item->property("text").toString();
            if (!text.isEmpty() && item->metaObject()->indexOfProperty("font") >= 0)
                out << text;
        }
        return out;
    }

    // Waits until find() gives an item, and gives it (null after the wait).
    QQuickItem* await(const std::function<QQuickItem*()>& find, int ms = kWaitMs) const
    {
        QQuickItem* item = nullptr;
        return QTest::qWaitFor([&] { return (item = find()) != nullptr; }, ms) ? item : nullptr;
    }
    QQuickItem* awaitNamed(const QString& name, int ms = kWaitMs) const
    {
        return await([&] { return named(name); }, ms);
    }

    QPoint centre(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // A busy overlay covers the window or a view (a page request's, or a
    // list loading the rest of itself for "select all"), or a stack of views
    // is moving (it takes no input until it stops): a click now would be lost.
    bool busy() const
    {
        return first([](QQuickItem* i) {
                   return isType(i, "SKLoadView") || isType(i, "CellAllLoading")
                       || (i->inherits("QQuickStackView") && i->property("busy").toBool());
               })
               != nullptr;
    }
    // Items are laid out when the window next draws, not when they show: the
    // entries of a menu that has just opened still sit where its view first
    // put them, outside the menu, until then. A user clicks what the window
    // drew, so this waits for a frame prepared and drawn after the call.
    bool drawn() const
    {
        // Set from the render thread; shared, since a signal under way may
        // still arrive after the wait has ended. A swap counts only after a
        // frame was prepared: one seen before belongs to an earlier frame.
        const auto stage = std::make_shared<std::atomic_int>(0);
        // The functors are made here and called on the render thread, which
        // takes them through Qt's own locks, unseen by ThreadSanitizer.
        static const char site = 0;
        const auto step = [stage](int from) {
            return [stage, from, last = handoff::GiveOnCopy(&site)] {
                handoff::take(&site);
                int expected = from;
                stage->compare_exchange_strong(expected, from + 1);
            };
        };
        const QMetaObject::Connection prepared =
            QObject::connect(window, &QQuickWindow::afterAnimating, window, step(0), Qt::DirectConnection);
        const QMetaObject::Connection swapped =
            QObject::connect(window, &QQuickWindow::frameSwapped, window, step(1), Qt::DirectConnection);
        window->update();
        const bool ok = QTest::qWaitFor([&] { return *stage == 2; }, kWaitMs);
        QObject::disconnect(prepared);
        QObject::disconnect(swapped);
        return ok;
    }
    // A list still moving (after a turn of the wheel, say) takes the next
    // press to stop itself, and the row under it never gets the click: a user
    // waits for the list to settle.
    static bool settled(const QQuickItem* item)
    {
        for (const QQuickItem* up = item; up; up = up->parentItem()) {
            if (up->inherits("QQuickFlickable") && up->property("moving").toBool())
                return false;
        }
        return true;
    }
    // The waits run the event loop: a view that reloads meanwhile deletes the
    // item found before, and then there is nothing to click.
    bool ready(const QPointer<QQuickItem>& target) const
    {
        return target && QTest::qWaitFor([&] { return !busy() && (!target || settled(target)); }, kWaitMs)
            && drawn() && target && settled(target);
    }
    bool click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) const
    {
        const QPointer<QQuickItem> target(item);
        if (!ready(target))
            return false;
        QTest::mouseClick(window, button, Qt::NoModifier, centre(target));
        return true;
    }
    bool doubleClick(QQuickItem* item) const
    {
        const QPointer<QQuickItem> target(item);
        if (!ready(target))
            return false;
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centre(target));
        return true;
    }
    // Focuses a field by clicking it, then types once the field has the
    // focus, as a user who watches for the caret.
    bool type(QQuickItem* field, const QString& text) const
    {
        if (!click(field) || !QTest::qWaitFor([&] { return hasFocus(field); }, kWaitMs))
            return false;
        for (const QChar ch : text)
            QTest::keyClick(window, ch.toLatin1());
        return true;
    }
    // The keyboard focus is in the item or under it.
    bool hasFocus(QQuickItem* item) const
    {
        QQuickItem* focused = window->activeFocusItem();
        return focused && (focused == item || item->isAncestorOf(focused));
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(window, key, modifiers);
    }

    // Drops local files on an item, as a file manager's drag does: enter,
    // move, drop.
    bool drop(QQuickItem* target, const QList<QUrl>& urls) const
    {
        return dragOver(target, urls) && release();
    }
    // Holds local files dragged over an item (enter, move), as a file
    // manager's drag does before it lets go, offering those actions and
    // proposing one: what the window shows meanwhile is there to see.
    // release() drops them where they are held.
    bool dragOver(QQuickItem* target, const QList<QUrl>& urls, Qt::DropActions offered = Qt::CopyAction,
                  Qt::DropAction proposed = Qt::CopyAction) const
    {
        if (!ready(target))
            return false;
        m_drag = std::make_shared<QMimeData>();
        m_drag->setUrls(urls);
        m_dragAt = centre(target);
        m_offered = offered;
        m_proposed = proposed;
        Offered<QDragEnterEvent> enter(m_dragAt, offered, proposed, m_drag.get());
        QCoreApplication::sendEvent(window, &enter);
        Offered<QDragMoveEvent> move(m_dragAt, offered, proposed, m_drag.get());
        QCoreApplication::sendEvent(window, &move);
        m_dragTaken = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
        m_dropTaken = Qt::IgnoreAction;
        return true;
    }
    bool release() const
    {
        if (!m_drag)
            return false;
        Offered<QDropEvent> dropped(m_dragAt, m_offered, m_proposed, m_drag.get());
        QCoreApplication::sendEvent(window, &dropped);
        m_dropTaken = dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
        m_drag.reset();
        return true;
    }
    // How the window takes the files held over it, and how it took the last
    // drop: what a file manager reads to keep or delete its files
    // (IgnoreAction: refused).
    Qt::DropAction dragTaken() const { return m_dragTaken; }
    Qt::DropAction dropTaken() const { return m_dropTaken; }

    // The user's answer to the next file or folder chooser the window opens:
    // these local paths (none: cancelled). Our choosers read it when they
    // open instead of showing the desktop's dialog.
    static void answerNextChooser(const QStringList& paths)
    {
        qputenv("ZR_CHOOSER_ANSWER", paths.join(QDir::listSeparator()).toLocal8Bit());
    }

    void shot(const QString& name) const { PageHost::shootWindow(window, name); }

    QQuickWindow* window = nullptr;

private:
    // A drag event as a file manager sends it: the actions it offers, and
    // the one it proposes (what the desktop's keys would choose).
    template <typename Event>
    struct Offered : Event {
        Offered(const QPoint& at, Qt::DropActions offered, Qt::DropAction proposed, const QMimeData* data)
            : Event(at, offered, data, Qt::LeftButton, Qt::NoModifier)
        {
            this->default_action = proposed;
            this->drop_action = proposed;
        }
    };

    // The files held over the window by dragOver, and where.
    mutable std::shared_ptr<QMimeData> m_drag;
    mutable QPoint m_dragAt;
    mutable Qt::DropActions m_offered = Qt::CopyAction;
    mutable Qt::DropAction m_proposed = Qt::CopyAction;
    mutable Qt::DropAction m_dragTaken = Qt::IgnoreAction;
    mutable Qt::DropAction m_dropTaken = Qt::IgnoreAction;
};
