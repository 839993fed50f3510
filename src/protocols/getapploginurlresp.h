/*
 * Declares a reply with a single string that can be read, written and streamed.
 */
#pragma once

#include "apibase.h"

#include <ostream>
#include <string>

// Address for a QR-code login.
class GetAppLoginUrlResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    std::string loginUrl;
};

// Lets the reply travel in a QVariant.
Q_DECLARE_METATYPE(GetAppLoginUrlResp)

std::ostream& operator<<(std::ostream& os, const GetAppLoginUrlResp& r);
