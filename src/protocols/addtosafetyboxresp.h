#pragma once

#include "apibase.h"

#include <string>
#include <iosfwd>

// Answer of a move into the safe box: code and message only.
class AddToSafetyBoxResp : public APIBase {
public:
    AddToSafetyBoxResp() = default;
    AddToSafetyBoxResp(int code, const std::string& message);
};

Q_DECLARE_METATYPE(AddToSafetyBoxResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const AddToSafetyBoxResp& record);
