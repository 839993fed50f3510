/*
 * Writes client type and version into the caller's object and returns it.
 */
#include "setversionreq.h"

#include "jsonwriter.h"

Json::Value& SetVersionReq::to_json(Json::Value& value)
{
    value["pcType"] = pcType;
    value["pcVersion"] = pcVersion;
    return value;
}
