#pragma once

#include "apibase.h"

#include <QtCore/QStringList>
#include <iosfwd>

// Deletes external entries named by their full paths.
class UsbDeleteFileReq : public APIBase {
public:
    UsbDeleteFileReq() = default;
    explicit UsbDeleteFileReq(const QStringList& fileNames);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    QStringList fileNames;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const UsbDeleteFileReq& record);
