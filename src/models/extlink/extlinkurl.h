#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

// A received share link: share id, extraction code and its https form.
class ExtlinkUrl {
public:
    QString shareId;
    QString code;
    QString url;

    bool valid() const { return !shareId.isEmpty(); }
    void clear();
    // Keys "shareId", "code" and "url".
    QVariantMap toJsonValue() const;
};
