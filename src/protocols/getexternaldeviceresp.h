#pragma once

#include "apibase.h"

// Which external storage is attached, and whether the user may use it (exteralDevice).
class GetExternalDeviceResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    bool UStatus = false;
    bool SDStatus = false;
    bool TMStatus = false;
    bool exteralDevice = false;
};

Q_DECLARE_METATYPE(GetExternalDeviceResp)
