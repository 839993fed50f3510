/*
 * Writes all four fields every time, even downId when the operation covers all tasks.
 */
#include "btoperatetaskreq.h"

#include "jsonwriter.h"

Json::Value& BTOperateTaskReq::to_json(Json::Value& value)
{
    value["operate"] = operate;
    value["vType"] = vType;
    value["downId"] = JsonWriter::text(downId);
    value["isDeleteFile"] = isDeleteFile;
    return value;
}
