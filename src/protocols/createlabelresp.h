#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>
#include <iosfwd>

// The id of a new label.
class CreateLabelResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    qint64 labelId = 0;
};

Q_DECLARE_METATYPE(CreateLabelResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const CreateLabelResp& record);
