#include "zrhandles.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>

namespace {

struct Table {
    QMutex mutex;
    QHash<quintptr, quint64> generations;
    quint64 next = 0;
};

Table& table()
{
    static Table t;
    return t;
}

} // namespace

quint64 ZrHandles::enter(const void* requester)
{
    Table& t = table();
    QMutexLocker locker(&t.mutex);
    const quint64 generation = ++t.next;
    t.generations.insert(reinterpret_cast<quintptr>(requester), generation);
    return generation;
}

void ZrHandles::leave(const void* requester)
{
    Table& t = table();
    QMutexLocker locker(&t.mutex);
    t.generations.remove(reinterpret_cast<quintptr>(requester));
}

quint64 ZrHandles::generation(long handle)
{
    Table& t = table();
    QMutexLocker locker(&t.mutex);
    return t.generations.value(static_cast<quintptr>(handle), 0);
}
