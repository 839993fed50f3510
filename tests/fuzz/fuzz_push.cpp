// Feeds arbitrary bytes to the push channel's reply reader, which runs on the
// library's own thread before anyone signs in. It must return, never throw or
// crash.
#include "push_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    long long seq = 0;
    std::vector<sdk::netsdk_detail::push_event> events;
    sdk::netsdk_detail::read_push_reply(text, seq, events);
    return 0;
}
