#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

// One label (tag) of the user.
struct LabelInfo {
    qint64 id = 0;
    QString name;
    qint64 updateTime = 0; // ms
    QString owner; // access id
    qint64 imgId = 0; // picture shown for the label
    qint64 fileNum = 0; // files attached

    // Map form, 64-bit values as decimal text. Reading always overwrites all six
    // fields, also from an empty map.
    QVariantMap toJSValue() const;
    void fromJSValue(const QVariantMap& map);
    // A label just made: id and name, updated now; owner, picture and count kept.
    LabelInfo& create(const QString& labelName, qint64 labelId);
};

Q_DECLARE_METATYPE(LabelInfo)
