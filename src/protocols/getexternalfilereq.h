#pragma once

#include "apibase.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <iosfwd>

// One page of a folder of a USB disk, SD card or Samba share.
// The page count is kept but not sent: the listing commands take no page size.
class GetExternalFileReq : public APIBase {
public:
    GetExternalFileReq() = default;
    GetExternalFileReq(qint64 pageNo, qint64 pageCount, const QString& pathName);
    // Listing command for a kind of external storage (Common::ExternalType):
    // 2 SD card, 3 Samba, anything else USB disk.
    static std::string getExternalFileCmd(int type);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    qint64 pageNo = 0;
    qint64 pageCount = 0;
    QString pathName;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const GetExternalFileReq& record);
