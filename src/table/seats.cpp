/*
 * Empties a seat in the two ways a player goes away, and holds small helpers the table shares.
 * Both clearing paths hide the seat's widgets, reset its record through ClearDetail, hide the VIP
 * badge with its animation counters, and tell the props plug-in if it is loaded. They differ in
 * the counts they lower, the lines they write and the boards they clear.
 */
#include "table/seats.h"

#include "app/client.h"
#include "cards/seats.h"
#include "economy/props.h"
#include "result/board_windows.h"
#include "table/seat_rules.h"
#include "table/table_controls.h"

namespace table {

namespace {

constexpr const char* kProgramTitle = "Ravolt";

// Avatar and VIP badge of seat i emptied on the table.
void emptySeatWidgets(app::Client& c, int i) {
    auto& f = c.MainForm();
    f.OK[i].Visible = false;
    f.Tou[i].setPicture({});
    f.Nid[i].Caption.clear();
    f.Cash[i].Caption.clear();
    f.Level[i].Caption.clear();
}

void hideBadge(app::Client& c, int i) {
    const auto s = static_cast<std::size_t>(i);
    c.MainForm().img_vip[i].Visible = false;
    c.table.VipAniTicks[s] = 0;
    c.table.VipAniFrame[s] = 0;
}

void tellPlugin(app::Client& c, int i) {
    if (economy::PropsLoaded(c))
        economy::ClearUser(c, static_cast<std::int16_t>(i));
}

}  // namespace

void ClearDetail(DetailRec& d) {
    // Rebuilding from a default record empties every other field at once, so a field added to
    // DetailRec is cleared unless it is copied here.
    DetailRec kept;
    kept.uid = d.uid;
    kept.nameTag = d.nameTag;
    kept.voiceSet = d.voiceSet;
    kept.voice = d.voice;
    kept.voiceSex = d.voiceSex;
    kept.extra4 = d.extra4;
    d = kept;
}

void ClearDepartedSeat(app::Client& c, int i) {
    State& t = c.table;
    auto& f = c.MainForm();
    const auto s = static_cast<std::size_t>(i);
    t.g_bReady = false;
    // Both counts drop once per call with no floor, so clearing the same seat twice undercounts.
    --t.g_SeatedCount;
    --t.g_SeatInfoCount;
    emptySeatWidgets(c, i);
    f.lbl_score[i].Caption.clear();
    f.lbl_sort[i].Caption.clear();
    c.foundations.Detail[s].vip = 0;
    hideBadge(c, i);
    // The departure line is written before ClearDetail, while the record still holds the username.
    ShowSysLine(
        c, DepartureText(c.foundations.Detail[s].username, c.runtime().secondsSinceMidnight()));
    cards::SetSeatAccount(c, i, "");
    f.Sysmsg[1].Clear();
    ClearDetail(c.foundations.Detail[s]);
    hideBadge(c, i);
    tellPlugin(c, i);
}

void ClearSeatShortOfCoins(app::Client& c, int i) {
    State& t = c.table;
    const auto s = static_cast<std::size_t>(i);
    c.foundations.Detail[s].voice.clear();
    t.g_bReady = false;
    emptySeatWidgets(c, i);
    c.MainForm().Sysmsg[0].Clear();
    cards::SetSeatAccount(c, i, "");
    ClearDetail(c.foundations.Detail[s]);
    hideBadge(c, i);
    result::ClearSeatOnBoards(c, i);
    tellPlugin(c, i);
}

std::int32_t GetMinWealthRate(const app::Client& c) {
    // Rates {0, 30, 10, 50} give 10. When no rate is positive, the result is 0.
    std::int32_t least = 0;
    for (std::int32_t rate : c.table.WealthRate)
        if (rate > 0 && (least == 0 || rate < least))
            least = rate;
    return least;
}

void ShowWealthNumber(app::Client& c, std::int32_t rate) {
    auto& label = c.MainForm().lbwealth;
    label.Caption = std::to_string(rate);
    label.Font.Size = rate >= 100 ? 13 : 18;
}

void ShowSysLine(app::Client& c, const std::string& text) {
    auto& line = c.MainForm().Sysmsg[0];
    line.Clear();
    line.AddItem(text);
}

void StopStartAni(app::Client& c) {
    StopStartAnimation(c);
    c.table.g_bStartAni = false;
}

void EndStartAni(app::Client& c) {
    if (c.table.g_bStartAni)
        StopStartAni(c);
}

bool BossMode(const app::Client& c) {
    return c.table.g_bBossMode;
}

void EndSpectating(app::Client& c) {
    c.svc.msgbox.show(kSpectatingEndsText, kProgramTitle);
    c.runtime().endProgram(0, "a player left the spectated table");
}

}  // namespace table
