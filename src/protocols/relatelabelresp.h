#pragma once

#include "apibase.h"

#include <QtCore/QStringList>
#include <iosfwd>

// Names of the labels the files now carry.
class RelateLabelResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    QStringList labelName;
};

Q_DECLARE_METATYPE(RelateLabelResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const RelateLabelResp& record);
