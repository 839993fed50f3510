/*
 * Declares a request that holds label ids alone, flattened from a numbered map on construction.
 */
#pragma once

#include "apibase.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QtGlobal>
#include <iosfwd>

// Deletes labels.
class DeleteLabelReq : public APIBase {
public:
    DeleteLabelReq() = default;
    // explicit keeps a bare map from turning into a delete request through an implicit conversion.
    explicit DeleteLabelReq(const QMap<int, qint64>& labels);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    QList<qint64> labelIds;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const DeleteLabelReq& record);
