// The push channel: a long-poll that returns queued events after `since`.
#include "handlers.h"

#include <cstdlib>

namespace sim {

void registerPushCommands(Registry& r)
{
    r.cloud("/push", "", [](Context& ctx) {
        const std::string since = ctx.param("since");
        char* end = nullptr;
        long long seq = std::strtoll(since.c_str(), &end, 10);
        if (since.empty() || !end || *end != '\0' || seq < 0)
            seq = 0;
        ctx.ok(ctx.state.poll(ctx.param("accessId"), seq, ctx.state.pollHoldMs));
    });
}

} // namespace sim
