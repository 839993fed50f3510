#pragma once

#include <QtCore/QMargins>
#include <QtCore/QObject>
#include <QtCore/QRect>

class QWindow;

// Places a top-level window of the client (the picture viewer, the player)
// over another (the main window), inside the usable area of the screen that
// shows that one: centred on it, shrunk to the area when larger, and moved in
// when it would stand out. The window system does not do it for a window that
// is sized after it was shown.
class WindowPlacer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The frame of size wanted (at least minimum, frame included) centred
    // over `over` and kept inside `area`; the geometry of its client part.
    static QRect placeInside(const QSize& wanted, const QSize& minimum, const QRect& over, const QRect& area,
                             const QMargins& frame);

    // Gives window that size, placed so over the window `over` (its own
    // screen when over is null). Either may be any QWindow from QML.
    Q_INVOKABLE void place(QObject* window, QObject* over, int width, int height) const;
};
