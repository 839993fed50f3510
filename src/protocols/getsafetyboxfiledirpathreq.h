/*
 * Declares a safe-box folder query that is written to JSON but not read from it.
 */
#pragma once

#include "apibase.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <iosfwd>

// One page of a safe-box folder by disk.
class GetSafetyBoxFileDirPathReq : public APIBase {
public:
    GetSafetyBoxFileDirPathReq() = default;
    GetSafetyBoxFileDirPathReq(qint64 fileId, const QString& diskSerial, qint64 pageNo, qint64 pageSize);

    // Returns false whatever it is given.
    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    qint64 fileId = 0;
    QString diskSerial;
    // Stays 0 until set; to_json does not check it.
    qint64 pageNo = 0;
    qint64 pageSize = 0;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const GetSafetyBoxFileDirPathReq& record);
