#pragma once

#include "apibase.h"
#include "types/zrfileinfo.h"

#include <QtCore/QList>
#include <QtCore/QtGlobal>
#include <iosfwd>

// One page of the files of a label.
class GetLabelFileListResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    qint64 fileNum = 0;
    qint64 totalPages = 0;
    qint64 pageNo = 0;
    QList<ZrFileInfo> list;
};

Q_DECLARE_METATYPE(GetLabelFileListResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const GetLabelFileListResp& record);
