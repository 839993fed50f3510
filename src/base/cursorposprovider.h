#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointF>

// Gives QML the mouse cursor's position on the screen.
class CursorPosProvider : public QObject {
    Q_OBJECT
public:
    explicit CursorPosProvider(QObject* parent = nullptr);
    Q_INVOKABLE QPointF cursorPos() const;
};
