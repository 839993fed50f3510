#pragma once

#include "apibase.h"

#include <iosfwd>

// Answer of a favourites change: code and message only.
class MyLoveResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(MyLoveResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const MyLoveResp& record);
