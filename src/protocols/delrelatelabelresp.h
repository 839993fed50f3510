#pragma once

#include "apibase.h"

#include <QtCore/QString>
#include <iosfwd>

// Name of the label the files were detached from.
class DelRelateLabelResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    QString labelName;
};

Q_DECLARE_METATYPE(DelRelateLabelResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const DelRelateLabelResp& record);
