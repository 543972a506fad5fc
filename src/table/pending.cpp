// Routines whose real work comes with the seats, the deal, the toolbar, the keys and the
// countdowns. Each does what its callers rely on and records its call for the tests.
#include "app/client.h"
#include "cards/card.h"
#include "protocol/leave.h"
#include "protocol/lobby_link.h"
#include "protocol/login.h"
#include "protocol/table_controls.h"
#include "table/commands.h"
#include "table/main_window.h"

namespace table {

namespace {

// The start-countdown animation stops as the seating and leaving commands stop it.
void stopStartAnimationIfRunning(app::Client& c) {
    if (!c.table.g_bStartAni)
        return;
    protocol::StopStartAnimation(c);
    c.table.g_bStartAni = false;
}

}  // namespace

void DecodeContinueOrLeave(app::Client& c, const foundations::Frame&) {
    c.svc.probe.record("DecodeContinueOrLeave");
    stopStartAnimationIfRunning(c);
}

void DecodeSitDown(app::Client& c, const foundations::Frame&) {
    c.svc.probe.record("DecodeSitDown");
    c.table.AnNiuState[2] = 0;
}

void DecodePlayerLeft(app::Client& c, const foundations::Frame&) {
    c.svc.probe.record("DecodePlayerLeft");
    stopStartAnimationIfRunning(c);
    auto& keepAlive = c.MainForm().TimerKeepAlive;
    keepAlive.setInterval(5000);
    keepAlive.setEnabled(true);
}

void DecodeKickOut(app::Client& c, const foundations::Frame& message) {
    c.svc.probe.record("DecodeKickOut");
    foundations::FrameReader r(message);
    const std::string text = r.text(16, 244);
    if (!r.ok())
        return;
    auto& notice = c.frmOtherExit();
    notice.Label1.Caption = text;
    notice.Visible = true;
    protocol::RestoreHall(c);
    c.table.g_bReady = false;
    protocol::ResetOnLeave(c);
    cards::ClearAllCards(c);
    ResetTable(c);
}

void DecodePlayerReady(app::Client& c, const foundations::Frame&) {
    c.svc.probe.record("DecodePlayerReady");
    ResetTable(c);
    cards::ClearAllCards(c);
    c.table.g_bReady = true;
}

void AnNiu_Click(app::Client& c, int index) {
    c.svc.probe.record("AnNiu_Click " + std::to_string(index));
}

void Tou_Click(app::Client& c, int index) {
    c.svc.probe.record("Tou_Click " + std::to_string(index));
}

void Tou_MouseMove(app::Client& c, int index) {
    c.svc.probe.record("Tou_MouseMove " + std::to_string(index));
}

void Pic1_KeyDown(app::Client& c, int keyCode, int shift) {
    c.svc.probe.record("Pic1_KeyDown " + std::to_string(keyCode) + " " + std::to_string(shift));
}

void PhaseCountdowns(app::Client&) {}

}  // namespace table
