#pragma once

#include "apibase.h"

#include <iosfwd>

// Answer of a label change: code and message only.
class UpdateLabelResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(UpdateLabelResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const UpdateLabelResp& record);
