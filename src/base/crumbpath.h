#pragma once

#include <QtCore/QString>

// One crumb of a file page's trail: a folder or root name, or the keyword of
// the search crumb.
class CrumbPath {
public:
    CrumbPath() = default;
    CrumbPath(const QString& name, bool isSearch);

    QString name;
    bool isSearch = false;

    // The name, or for the search crumb the translated "Search %1 Results".
    QString getDisplayName() const;
};
