#pragma once

#include "types/replycode.h"

#include <netsdk/req_proto.h>

#include <QtCore/QMetaType>
#include <string>

// Result envelope of every call and base of the response records (and of the
// newer request records). code 1 is success; -1 means not sent or not answered.
class APIBase : public sdk::cores::protocol::req_proto {
public:
    APIBase() = default;
    APIBase(int code, const std::string& message);
    APIBase(const APIBase&) = default;
    APIBase& operator=(const APIBase&) = default;
    ~APIBase() = default;

    bool Success() const { return code == ReplyCode::Success; }
    bool Failed() const { return code != ReplyCode::Success; }
    void setShare(int kind, const std::string& shareId, const std::string& shareCode);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    int code = 0;
    std::string message;
    std::string cookie;
    int shareKind = 0;
    std::string shareId;
    std::string shareCode;
};

Q_DECLARE_METATYPE(APIBase)
