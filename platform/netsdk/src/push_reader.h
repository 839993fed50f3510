// What one poll of the push channel brought, read from its reply: kept apart
// from the channel's thread so that it can be checked on its own.
#pragma once

#include <string>
#include <vector>

namespace sdk {
namespace netsdk_detail {

struct push_event {
    std::string kind;      // "status" and "ws" are delivered; other kinds are passed over
    int code = 0;
    std::string message;
    std::string data;
};

// False when body is not a successful envelope whose data is an object. seq
// moves only to a sequence the reply names and that can be read; events get
// the reply's events that are objects, in order.
bool read_push_reply(const std::string& body, long long& seq, std::vector<push_event>& events);

} // namespace netsdk_detail
} // namespace sdk
