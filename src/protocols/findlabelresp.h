#pragma once

#include "apibase.h"
#include "types/labelinfo.h"

#include <QtCore/QList>
#include <QtCore/QtGlobal>
#include <iosfwd>

// One page of labels found by name; read like GetLabelListResp.
class FindLabelResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    qint64 labelNum = 0;
    qint64 totalPages = 0;
    qint64 pageNo = 0;
    QList<LabelInfo> list;
};

Q_DECLARE_METATYPE(FindLabelResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const FindLabelResp& record);
