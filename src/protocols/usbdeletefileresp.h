#pragma once

#include "apibase.h"
#include "fileresult.h"

#include <QtCore/QList>
#include <iosfwd>

// One result per name of the request, in its order (isDelete 1: deleted).
class UsbDeleteFileResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    QList<FileResult> deleteFiles;
};

Q_DECLARE_METATYPE(UsbDeleteFileResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const UsbDeleteFileResp& record);
