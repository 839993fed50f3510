/*
 * Writes permission and capacity limit in one body; neither is left out when it is 0.
 */
#include "usersetuploadpermissionreq.h"

#include "jsonwriter.h"

Json::Value& UserSetUploadPermissionReq::to_json(Json::Value& value)
{
    value["accessId"] = JsonWriter::text(accessId);
    value["uploadPermission"] = uploadPermission;
    value["limitCapacity"] = JsonWriter::int64(limitCapacity);
    return value;
}
