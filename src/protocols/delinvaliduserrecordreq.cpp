/*
 * Writes the record's access id together with the operate code.
 */
#include "delinvaliduserrecordreq.h"

#include "jsonwriter.h"

Json::Value& DelInvalidUserRecordReq::to_json(Json::Value& value)
{
    value["accessId"] = accessId;
    value["operateCode"] = operateCode;
    return value;
}
