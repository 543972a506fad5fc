// Routines whose real work comes with the stakes, the prize animations and the portal pages.
// Each does what its callers rely on and records its call for the tests.
#include "app/client.h"
#include "economy/portal.h"
#include "economy/prizes.h"
#include "economy/stakes.h"
#include "protocol/command_rec.h"

namespace economy {

namespace {

void record(app::Client& c, std::string_view call) {
    c.svc.probe.record(call);
}

}  // namespace

void RefreshMyPrize(app::Client& c) {
    record(c, "RefreshMyPrize");
}

void EndJadePrize(app::Client& c) {
    record(c, "EndJadePrize");
}

// Without the prize animations there is nothing to wait for but the time: the score board
// scheduled by the hand result is shown more than 2000 ms after it was placed.
void CheckPrizeAniEnd(app::Client& c) {
    record(c, "CheckPrizeAniEnd");
    State& e = c.economy;
    if (!e.g_bJadeTimer || c.runtime().nowMs() - e.g_JadeTaskTime <= 2000)
        return;
    c.Score().Show();
    e.g_bJadeTimer = false;
}

// 2000 ms after ShowJadeNum the ready command goes out.
void JadeSendReady(app::Client& c) {
    record(c, "JadeSendReady");
    State& e = c.economy;
    if (c.runtime().nowMs() - e.g_JadeReadyTime < 2000)
        return;
    e.g_bJadeReady = false;
    protocol::CommandRec rec;
    rec.cmd = 16;
    rec.seatFlag = c.cards.custom[0].seat;
    rec.param = {0, 0, 0, 1};
    protocol::SendCommandRec(c, rec);
}

void RefreshPrizePool(app::Client& c) {
    record(c, "RefreshPrizePool");
}

void ShowJadeNum(app::Client& c) {
    record(c, "ShowJadeNum");
    c.economy.g_bJadeReady = true;
    c.economy.g_JadeReadyTime = c.runtime().nowMs();
}

void Send93(app::Client& c, int kind, int item, std::int32_t count) {
    record(c, "Send93 " + std::to_string(kind) + " " + std::to_string(item) + " " +
                  std::to_string(count));
}

void ApplyStake(app::Client& c, bool) {
    record(c, "ApplyStake");
}

std::int16_t LoadUserChip(app::Client& c) {
    record(c, "LoadUserChip");
    return 1;
}

void Send95(app::Client& c) {
    record(c, "Send95");
}

void ShowJadePrize(app::Client& c) {
    record(c, "ShowJadePrize");
}

void MsgDecode_94(app::Client& c, const foundations::Frame&) {
    record(c, "MsgDecode_94");
}

void OpenPortalPage(app::Client& c, const std::string& path) {
    record(c, "OpenPortalPage " + path);
}

}  // namespace economy
