#pragma once

#include "apibase.h"
#include "types/usbinfo.h"

#include <QtCore/QList>
#include <QtCore/QtGlobal>
#include <string>
#include <iosfwd>

// One page of a folder of external storage.
class GetExternalFileResp : public APIBase {
public:
    GetExternalFileResp() = default;
    GetExternalFileResp(int code, const std::string& message);

    bool from_json(const Json::Value& value) override;

    qint64 totalPages = 0;
    qint64 pageNo = 0;
    QList<USBInfo> list;
};

Q_DECLARE_METATYPE(GetExternalFileResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const GetExternalFileResp& record);
