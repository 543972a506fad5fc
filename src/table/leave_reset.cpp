// What leaving the table does to the table and to what the other subsystems show on it; the
// link calls these through its hooks around closing the socket.
#include "table/leave_reset.h"

#include <string>

#include "app/client.h"
#include "cards/card.h"
#include "cards/countdowns.h"
#include "chat/chat.h"
#include "economy/prizes.h"
#include "economy/props.h"
#include "economy/stakes.h"
#include "matches/matches.h"
#include "platform/files.h"
#include "protocol/leave.h"
#include "protocol/link_queries.h"
#include "result/hero_form.h"
#include "result/result.h"
#include "table/main_window.h"
#include "table/table_controls.h"

namespace table {

void StopPlaying(app::Client& c) {
    c.table.g_bPlaying = false;
    c.table.AnNiuState[2] = 1;
}

void EndShuffleOffer(app::Client& c) {
    HideShuffleOffer(c);
    c.table.g_bShuffleOffer = false;
}

bool LeaveAndClearTable(app::Client& c) {
    const std::uint32_t generation = protocol::LeaveCount(c);
    c.table.g_bReady = false;
    protocol::ResetOnLeave(c);
    if (protocol::LeaveCount(c) != generation + 1)
        return false;
    cards::ClearAllCards(c);
    ResetTable(c);
    return true;
}

void ClearTableOnLeave(app::Client& c) {
    State& t = c.table;
    auto& form = c.MainForm();
    for (auto& seat : c.cards.custom) {
        seat.name.clear();
        seat.seat = 0;
    }
    t.VipAniFrame.fill(0);
    t.VipAniTicks.fill(0);
    ClearSeats(c);
    result::ForgetSeats(c);
    result::DropHeldResult(c);

    const std::string history = platform::joinPath(platform::programFolder(), "\\info.qv");
    if (platform::IsFileNamed(history, "info.qv"))
        platform::removeFile(history);

    if (auto* rules = c.rule.ifLoaded())
        rules->Hide();
    for (int i = 0; i <= 2; ++i)
        if (ui::Image* speak = form.Speak.get(i))
            speak->Visible = false;
    form.Img_fan.Visible = false;
    if (auto* talk = c.Talk.ifLoaded())
        talk->Text1.Clear();
    t.g_SeatedCount = 0;
    t.g_bPlaying = false;
    t.g_JuNum = 0;
    if (c.economy.g_PropState > 0)
        economy::ExitProp(c, 0);
    form.setWindowState(ui::WindowState::Minimized);
    t.g_TimeoutCount = 0;
    t.F1_flag = false;
    c.frmOtherExit.unload();
    c.frmExit.unload();
    ResetReadyButton(c);
    t.g_bNoClickYet = true;
    // A dismissed forced-leave notice belongs to the table left. The next table's first seating
    // frame clears it too, but a ready press before that frame would leave the new table.
    t.g_bOtherExitCancel = false;
    chat::UnloadSpeechBubbles(c);
    ResetWealthDisplay(c);
    t.g_bInHand = false;
    c.economy.g_bSmokeOrder = false;
    c.economy.g_buy_smoke_num = 0;
    matches::HideMatchPanels(c);
    economy::InitChipUI(c);
    form.lbl_matchtime.Caption.clear();
    form.lbl_matchtime.Visible = false;
    economy::initJadeTask(c);
}

bool Playing(const app::Client& c) {
    return c.table.g_bPlaying;
}

void ReadyForConnect(app::Client& c) {
    c.table.AnNiuState[2] = 0;
    ResetReadyButton(c);
    cards::HideTurnClock(c);
}

}  // namespace table
