// Routines whose real work comes with the deal, the toolbar, the keys and the countdowns. Each
// does what its callers rely on and records its call for the tests.
#include "app/client.h"
#include "protocol/lobby_link.h"
#include "table/commands.h"
#include "table/main_window.h"

namespace table {

void AnNiu_Click(app::Client& c, int index) {
    c.svc.probe.record("AnNiu_Click " + std::to_string(index));
}

void Tou_MouseMove(app::Client& c, int index) {
    c.svc.probe.record("Tou_MouseMove " + std::to_string(index));
}

void Pic1_KeyDown(app::Client& c, int keyCode, int shift) {
    c.svc.probe.record("Pic1_KeyDown " + std::to_string(keyCode) + " " + std::to_string(shift));
}

}  // namespace table
