#pragma once

#include "apibase.h"
#include "types/pubgroup.h"

// One group's details, read from the top level of the reply.
class GetPubGroupDetailResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    PubGroup group;
};

Q_DECLARE_METATYPE(GetPubGroupDetailResp)
