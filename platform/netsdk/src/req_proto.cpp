/*
 * Moves messages between JSON text and objects. from() parses the text and passes the value to
 * from_json(); to() and to_string() write out what to_json() filled in. The hooks given here
 * accept any input and add nothing, and exceptions derived from std::exception in the hooks end as
 * a false or a null value.
 */
#include "netsdk/req_proto.h"

#include <json/json.h>

#include <memory>

namespace sdk {
namespace cores {
namespace protocol {

bool proto::json_from_string(const std::string& text, Json::Value& out)
{
    out = Json::Value();
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // Text after the first value fails the parse, as in "{} x".
    builder["failIfExtra"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // Parsed apart from out, so a failed parse leaves out null and never half filled.
    Json::Value parsed;
    const char* begin = text.data();
    try {
        if (!reader->parse(begin, begin + text.size(), &parsed, &errors)) {
            return false;
        }
    } catch (const std::exception&) {
        // The reader throws on nesting deeper than its stack limit.
        return false;
    }
    out.swap(parsed);
    return true;
}

std::string proto::json_to_string(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

bool req_proto::from_json(const Json::Value&)
{
    return true;
}

Json::Value& req_proto::to_json(Json::Value& value)
{
    return value;
}

bool req_proto::from(const std::string& text)
{
    Json::Value value;
    if (!proto::json_from_string(text, value))
        return false;
    try {
        return from_json(value);
    } catch (const std::exception&) {
        // A reply of the wrong shape is a failed read, never a crash.
        return false;
    }
}

void req_proto::to(std::string& out)
{
    out = to_string();
}

std::string req_proto::to_string()
{
    Json::Value value;
    try {
        return proto::json_to_string(to_json(value));
    } catch (const std::exception&) {
        // A to_json() that throws yields the text "null", not a partly filled object.
        return proto::json_to_string(Json::Value());
    }
}

void req_proto::sign(const std::string& key)
{
    // Only keeps the key; nothing is computed here.
    sign_key_ = key;
}

bool req_proto::verify(const std::string&)
{
    return true;
}

std::vector<std::string> req_proto::exclude_key()
{
    return {};
}

} // namespace protocol
} // namespace cores
} // namespace sdk
