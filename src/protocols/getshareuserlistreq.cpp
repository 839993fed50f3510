/*
 * Serializes the page number and file type of a sharing-user query.
 */
#include "getshareuserlistreq.h"

Json::Value& GetShareUserListReq::to_json(Json::Value& value)
{
    value["pageNo"] = pageNo;
    value["fileType"] = fileType;
    return value;
}
