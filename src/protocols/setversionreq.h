/*
 * Holds the two strings that to_json sends; pcVersion stays empty until set.
 */
#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Reports the running client version.
class SetVersionReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    // Sent as it stands unless the caller replaces it.
    std::string pcType = "Mac";
    std::string pcVersion;
};
