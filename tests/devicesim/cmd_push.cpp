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

    // How long a poll is held when nothing is queued (0: answered at once).
    r.control("push/hold", [](Context& ctx) {
        const int ms = ctx.integer("ms", -1);
        if (ms < 0) {
            ctx.reply(400, "ms must be 0 or more");
            return;
        }
        ctx.state.pollHoldMs = ms;
        ctx.ok();
    });
}

} // namespace sim
