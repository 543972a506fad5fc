// Routines whose real work comes with the props plug-in, the stakes, the prize animations and
// the portal pages.
// Each does what its callers rely on and records its call for the tests.
#include "app/client.h"
#include "economy/portal.h"
#include "economy/prizes.h"
#include "economy/props.h"
#include "economy/stakes.h"
#include "protocol/command_rec.h"

namespace economy {

namespace {

void record(app::Client& c, std::string_view call) {
    c.svc.probe.record(call);
}

}  // namespace

// Without the plug-in's library the plug-in is missing: props stay off.
void InitProp(app::Client& c) {
    record(c, "InitProp");
    c.economy.g_PropState = -1;
}

void ClearUser(app::Client& c, std::int16_t seat) {
    record(c, "ClearUser " + std::to_string(seat));
}

bool SetUserinfo(app::Client& c, const std::string& username, const std::string& account,
                 std::uint8_t seat, std::int16_t t, bool member, std::uint8_t sex,
                 const std::string& nameTag, const std::string& figure) {
    record(c, "SetUserinfo " + username + " " + account + " " + std::to_string(seat) + " " +
                  std::to_string(t) + (member ? " true " : " false ") + std::to_string(sex) + " " +
                  nameTag + " " + figure);
    return true;
}

void ExitProp(app::Client& c, std::int16_t n) {
    record(c, "ExitProp " + std::to_string(n));
    State& e = c.economy;
    if (e.g_PropState <= 0)
        return;
    e.g_PropState = 0;
    e.g_bPropReady = false;
    e.g_bBaoCountdown = false;
}

void ResetPropShow(app::Client& c) {
    record(c, "ResetPropShow");
}

void FixBuffPos(app::Client& c) {
    record(c, "FixBuffPos");
}

void rec_state(app::Client& c, int kind, bool flag) {
    record(c, "rec_state " + std::to_string(kind) + (flag ? " true" : " false"));
}

std::int16_t CheckSendBuff(app::Client&) {
    return 0;
}

void GetSendBuff(app::Client& c) {
    record(c, "GetSendBuff");
}

std::int16_t GetScoreInfo(app::Client&) {
    return 0;
}

void InitShowNext(app::Client& c, bool) {
    record(c, "InitShowNext");
}

void InitShowEnd(app::Client& c) {
    record(c, "InitShowEnd");
}

void Rec_MSG(app::Client& c, const foundations::Frame&) {
    record(c, "Rec_MSG");
}

void setbankstate(app::Client& c, std::int16_t state) {
    record(c, "setbankstate " + std::to_string(state));
}

void SetKeyDown(app::Client& c, std::int16_t keyCode) {
    record(c, "SetKeyDown " + std::to_string(keyCode));
}

void UpdataMyProp(app::Client& c, bool flag) {
    record(c, std::string("UpdataMyProp ") + (flag ? "true" : "false"));
}

void ErasePropScores(app::Client& c) {
    State& e = c.economy;
    e.PropScoreText = {};
    e.PropChipScore.fill(0);
    e.PropScoreInfo = {};
}

void ShowPropText(app::Client& c, const std::string&) {
    record(c, "ShowPropText");
}

void ShowPropMessage(app::Client& c) {
    record(c, "ShowPropMessage");
}

void PlayBaoXiang(app::Client& c) {
    record(c, "PlayBaoXiang");
}

void UseProp(app::Client& c, int n) {
    record(c, "UseProp " + std::to_string(n));
}

void ShowChestText(app::Client& c, const std::string&) {
    record(c, "ShowChestText");
}

}  // namespace economy
