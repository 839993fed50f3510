/*
 * Declares the search request with its fields open to the caller, who may build it empty or
 * through the constructor.
 */
#pragma once

#include "apibase.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// Searches the device's files of one media type.
class FindFileForTypeReq : public APIBase {
public:
    FindFileForTypeReq() = default;
    FindFileForTypeReq(const QString& type, const QString& keyValue, int findType, qint64 pageNo, qint64 pageSize);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    // Not set by the constructor: to search with it on, assign it before to_json runs.
    bool isSafetyBox = false;
    QString keyValue;
    int findType = 0;
    QString type;
    qint64 pageNo = 0;
    qint64 pageSize = 0;
};
