/*
 * Turns a crumb into its shown text, translated anew on each call.
 */
#include "crumbpath.h"

#include <QtCore/QObject>

CrumbPath::CrumbPath(const QString& n, bool search) : name(n), isSearch(search) {}

QString CrumbPath::getDisplayName() const
{
    if (!isSearch)
        return name;
    return QObject::tr("Search %1 Results").arg(name);
}
