#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

// A received share link: share id, extraction code and its https form.
class ExtlinkUrl {
public:
    QString shareId;
    QString code;
    QString url;

    // Hosts of app links end with "." followed by this domain.
    static const char* const kShareDomain;

    // An app link "quorvella://<host in the share domain>/share?shareId=..&code=..",
    // or the same link with the scheme "https"; any other text gives an empty value.
    static ExtlinkUrl from(const QString& text);

    bool valid() const { return !shareId.isEmpty(); }
    void clear();
    // Keys "shareId", "code" and "url".
    QVariantMap toJsonValue() const;
    // Reads the same keys; an empty map changes nothing.
    void fromJsonValue(const QVariantMap& map);
};
