// Commands for the props plug-in: the notices and actions (44, 45), the settlement (46) and
// every command without a decoder of its own. Each goes to the plug-in while it is loaded and
// is dropped otherwise.
#include "app/client.h"
#include "economy/props.h"

namespace economy {

namespace {

bool loaded(const app::Client& c) {
    return c.economy.g_PropState > 0;
}

}  // namespace

void DecodePropSettle(app::Client& c, const foundations::Frame& message) {
    if (!loaded(c))
        return;
    // From now on a waiting hand result is shown once the plug-in's score data is ready.
    c.result.g_bSettleWait = true;
    Rec_MSG(c, message);
}

void DecodeForPlugin(app::Client& c, const foundations::Frame& message) {
    if (loaded(c))
        Rec_MSG(c, message);
}

}  // namespace economy
