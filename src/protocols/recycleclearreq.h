#pragma once

#include "apibase.h"

#include <iosfwd>

// Empties the recycle bin; the body is an empty object.
class RecycleClearReq : public APIBase {
public:
    Json::Value& to_json(Json::Value& value) override;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const RecycleClearReq& record);
