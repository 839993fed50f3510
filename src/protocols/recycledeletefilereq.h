#pragma once

#include "apibase.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QtGlobal>
#include <iosfwd>

// Deletes files from the recycle bin for good.
class RecycleDeleteFileReq : public APIBase {
public:
    RecycleDeleteFileReq() = default;
    explicit RecycleDeleteFileReq(const QMap<int, qint64>& selection);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    QList<qint64> fileIds;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const RecycleDeleteFileReq& record);
