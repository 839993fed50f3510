#pragma once

#include "apibase.h"
#include "types/extlink.h"

// The share link just created.
class CreateExternalLinkResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    Extlink link;
};

Q_DECLARE_METATYPE(CreateExternalLinkResp)
