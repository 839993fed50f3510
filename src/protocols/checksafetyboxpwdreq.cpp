/*
 * Turns a safe-box password into the request JSON, one way only.
 */
#include "checksafetyboxpwdreq.h"

#include "jsonwriter.h"

#include <ostream>

CheckSafetyBoxPwdReq::CheckSafetyBoxPwdReq(const QString& pwd)
    : pwd(pwd)
{
}

bool CheckSafetyBoxPwdReq::from_json(const Json::Value&)
{
    return false; // a request that is never read back
}

Json::Value& CheckSafetyBoxPwdReq::to_json(Json::Value& value)
{
    value["pwd"] = JsonWriter::text(pwd);
    return value;
}

// Printing pwd here would put the password into whatever stream the request is written to.
std::ostream& operator<<(std::ostream& out, const CheckSafetyBoxPwdReq&)
{
    return out;
}
