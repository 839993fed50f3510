/*
 * Declares a search that, unless changed, asks for page 1 with fileType 2.
 */
#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Searches the shared files.
class FindShareFileReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int pageNo = 1;
    std::string keyValue;
    int fileType = 2;
};
