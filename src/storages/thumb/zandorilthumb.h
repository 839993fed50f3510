#pragma once

#include "storages/thumb/thumbi.h"

#include <QtCore/QObject>
#include <QtCore/QReadWriteLock>
#include <QtCore/QString>

class Zandoril;

// The thumbnail cache of a session.
class ZandorilThumb : public QObject, public ThumbI {
    Q_OBJECT
public:
    explicit ZandorilThumb(QObject* parent = nullptr);

    bool init(Zandoril* session, const QString& cacheRoot);
    // Empties the request queues and stops the worker.
    void clear();

    QString cacheRoot() const { return m_cacheRoot; }

private:
    Zandoril* m_zr = nullptr;
    QString m_cacheRoot;
    QReadWriteLock m_lock;
};
