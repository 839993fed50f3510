// Record base of every request and reply record.
#pragma once

#include <json/value.h>
#include <string>
#include <vector>

namespace sdk {
namespace cores {
namespace protocol {

class proto {
public:
    // Parses JSON carried inside a text value. False, and out null, when the text
    // is not JSON.
    static bool json_from_string(const std::string& text, Json::Value& out);
    // Compact JSON text of a value, UTF-8 kept as is.
    static std::string json_to_string(const Json::Value& value);
};

class req_proto {
public:
    req_proto() = default;
    req_proto(const req_proto&) = default;
    req_proto& operator=(const req_proto&) = default;

    virtual bool from_json(const Json::Value& value);
    virtual Json::Value& to_json(Json::Value& value);
    // Parses text and hands it to from_json. False when the text is not JSON or the
    // reader rejected it; a reader that throws is caught here.
    virtual bool from(const std::string& text);
    virtual void to(std::string& out);
    virtual std::string to_string();
    virtual void sign(const std::string& key);
    virtual bool verify(const std::string& key);
    virtual std::vector<std::string> exclude_key();

protected:
    ~req_proto() = default; // records are values, never deleted through the base

private:
    std::string sign_key_;
};

} // namespace protocol
} // namespace cores
} // namespace sdk
