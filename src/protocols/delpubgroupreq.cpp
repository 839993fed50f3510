#include "delpubgroupreq.h"

Json::Value& DelPubGroupReq::to_json(Json::Value& value)
{
    Json::Value ids; // stays null when there is nothing to send
    for (int id : gIds)
        ids.append(id);
    value["gIds"] = ids;
    return value;
}
