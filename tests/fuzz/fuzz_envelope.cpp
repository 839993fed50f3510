// Feeds arbitrary bytes to the network library's envelope reader, as every
// reply of the cloud and the devices reaches it. It must return, never throw
// or crash; what it accepts must read again the same way.
#include "envelope.h"

#include <netsdk/json_number.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace sdk::netsdk_detail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    envelope lazy;
    const bool accepted = parse_envelope(text, lazy, false);
    envelope full;
    // With or without its data parsed, a reply is taken or refused alike.
    if (parse_envelope(text, full, true) != accepted)
        std::abort();
    if (!accepted)
        return 0;
    // The library reads members of the data as text and as numbers.
    for (const char* key : {"token", "deviceId", "seq", "received", "kind", "code"}) {
        json_text(full.data, key);
        if (full.data.isObject()) {
            long long n = 0;
            int i = 0;
            std::string s;
            sdk::cores::protocol::json_int64(full.data[key], n);
            sdk::cores::protocol::json_int(full.data[key], i);
            sdk::cores::protocol::json_integer_text(full.data[key], s);
        }
    }
    return 0;
}
