/*
 * Fills the JSON body; both keys are written even when empty.
 */
#include "setuseraliasreq.h"

#include "jsonwriter.h"

Json::Value& SetUserAliasReq::to_json(Json::Value& value)
{
    value["alias"] = alias;
    value["accessId"] = accessId;
    return value;
}
