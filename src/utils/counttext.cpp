#include "counttext.h"

#include <QtCore/QLocale>
#include <QtCore/QMutex>

#include <cmath>

namespace {

// Set on the GUI thread at a switch of language; a count may be worded on
// any thread. Until a language is set: the system's.
struct Chosen {
    QMutex lock;
    QLocale locale;
};

Chosen& chosen()
{
    static Chosen c;
    return c;
}

QLocale localeNow()
{
    QMutexLocker locker(&chosen().lock);
    return chosen().locale;
}

} // namespace

QString CountText::of(qint64 n)
{
    return localeNow().toString(n);
}

void CountText::setLanguage(const QString& language)
{
    const QLocale locale(language);
    QMutexLocker locker(&chosen().lock);
    chosen().locale = locale;
}

QString CountText::grouped(double n) const
{
    // 2^53: past it a double no longer holds every whole count.
    constexpr double kWholeBound = 9007199254740992.0;
    if (!std::isfinite(n) || n != std::floor(n) || std::fabs(n) > kWholeBound)
        return QString::number(n);
    return of(qint64(n));
}
