/*
 * Reads the global cursor position from QCursor afresh on each call.
 */
#include "cursorposprovider.h"

#include <QtGui/QCursor>

CursorPosProvider::CursorPosProvider(QObject* parent) : QObject(parent) {}

QPointF CursorPosProvider::cursorPos() const
{
    return QPointF(QCursor::pos());
}
