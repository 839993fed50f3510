/*
 * Stores the result code, message and share fields, while the default JSON conversions accept any
 * input and add nothing.
 */
#include "apibase.h"

APIBase::APIBase(int c, const std::string& m)
    : code(c)
    , message(m)
{
}

void APIBase::setShare(int kind, const std::string& id, const std::string& shareCode_)
{
    shareKind = kind;
    shareId = id;
    shareCode = shareCode_;
}

bool APIBase::from_json(const Json::Value&)
{
    return true;
}

Json::Value& APIBase::to_json(Json::Value& value)
{
    return value;
}
