/*
 * Declares the restore request, whose own content is a list of file ids filled from a selection or
 * from JSON.
 */
#pragma once

#include "apibase.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QtGlobal>
#include <iosfwd>

// Restores files from the recycle bin.
class RecycleRestoreReq : public APIBase {
public:
    RecycleRestoreReq() = default;
    // Explicit, so a QMap does not turn into a request unasked.
    explicit RecycleRestoreReq(const QMap<int, qint64>& selection);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    QList<qint64> fileIds;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const RecycleRestoreReq& record);
