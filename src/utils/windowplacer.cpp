#include "windowplacer.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>

#include <algorithm>

QRect WindowPlacer::placeInside(const QSize& wanted, const QSize& minimum, const QRect& over, const QRect& area,
                                const QMargins& frame)
{
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    // Shrunk to the area, never below the window's own minimum.
    QSize outer = (wanted + frameSize).boundedTo(area.size()).expandedTo(minimum + frameSize);
    QRect placed(QPoint(0, 0), outer);
    placed.moveCenter(over.isValid() ? over.center() : area.center());
    // Moved in from the right and bottom first, so the top left (the title
    // bar) stays reachable when the window is larger than the area.
    placed.moveLeft(std::max(area.left(), std::min(placed.left(), area.right() - placed.width() + 1)));
    placed.moveTop(std::max(area.top(), std::min(placed.top(), area.bottom() - placed.height() + 1)));
    return placed.marginsRemoved(frame);
}

void WindowPlacer::place(QObject* window, QObject* over, int width, int height) const
{
    auto* target = qobject_cast<QWindow*>(window);
    if (!target)
        return;
    auto* reference = qobject_cast<QWindow*>(over);
    QScreen* screen = reference ? reference->screen() : target->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        target->resize(width, height);
        return;
    }
    if (target->screen() != screen)
        target->setScreen(screen);
    const QRect overFrame = reference ? reference->frameGeometry() : QRect();
    target->setGeometry(placeInside(QSize(width, height), target->minimumSize(), overFrame,
                                    screen->availableGeometry(), target->frameMargins()));
}
