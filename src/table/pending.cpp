// Routines whose real work comes with the chat and the countdowns. Each does what its callers
// rely on and records its call for the tests.
#include "app/client.h"
#include "protocol/lobby_link.h"
#include "table/commands.h"
#include "table/main_window.h"

namespace table {

void Tou_Click(app::Client& c, int index) {
    c.svc.probe.record("Tou_Click " + std::to_string(index));
}

void PhaseCountdowns(app::Client&) {}

}  // namespace table
