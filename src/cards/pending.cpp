// Routines whose real work comes with the kitty and the tricks. Each records
// its call for the tests.
#include "app/client.h"
#include "cards/commands.h"

namespace cards {

void DecodeTrickPlay(app::Client& c, const foundations::Frame&) {
    c.svc.probe.record("DecodeTrickPlay");
}

}  // namespace cards
