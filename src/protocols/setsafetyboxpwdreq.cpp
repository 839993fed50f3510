/*
 * Writes a change of the safe-box password as JSON, passing both password values on as given.
 */
#include "setsafetyboxpwdreq.h"

#include "jsonwriter.h"

#include <ostream>

SetSafetyBoxPwdReq::SetSafetyBoxPwdReq(const QString& old, const QString& pwd, int type)
    : old(old)
    , pwd(pwd)
    , type(type)
{
}

// Fails for any input and leaves the fields as they were.
bool SetSafetyBoxPwdReq::from_json(const Json::Value&)
{
    return false; // a request that is never read back
}

Json::Value& SetSafetyBoxPwdReq::to_json(Json::Value& value)
{
    value["old"] = JsonWriter::text(old);
    value["pwd"] = JsonWriter::text(pwd);
    value["type"] = type;
    return value;
}

// Writing nothing here keeps both password values out of the stream.
std::ostream& operator<<(std::ostream& out, const SetSafetyBoxPwdReq&)
{
    return out;
}
