// Routines whose real work comes with the kitty and the tricks. Each records
// its call for the tests.
#include "app/client.h"
#include "cards/commands.h"
#include "cards/kitty.h"

namespace cards {

void DecodeTakeKitty(app::Client& c, const foundations::Frame&) {
    c.svc.probe.record("DecodeTakeKitty");
}

void DecodeBuryKitty(app::Client& c, const foundations::Frame&) {
    c.svc.probe.record("DecodeBuryKitty");
}

void ImageGaiPai_Click(app::Client& c) {
    c.svc.probe.record("ImageGaiPai_Click");
}

}  // namespace cards
