#pragma once

#include "apibase.h"

// One page of the device's share links.
class GetExternalLinkListReq : public APIBase {
public:
    GetExternalLinkListReq() = default;
    GetExternalLinkListReq(int pageNo, int pageSize);

    Json::Value& to_json(Json::Value& value) override;

    int pageNo = 0;
    int pageSize = 0;
};
