/*
 * Handlers for server commands and for table, prize and props-plug-in calls. All of them except
 * refreshLeftTime, OwnSeatHasNoChest, CheckSendBuff and GetScoreInfo first add their name to
 * State::standinCalls through trace, and most do nothing more. The others change the hand,
 * readiness and room state, the keep-alive timer, the chat-button blink and the props state. The
 * seating and leaving commands stop the start-countdown animation only while g_bStartAni is set.
 */
#include "protocol/standins.h"

#include "app/client.h"
#include "cards/card.h"
#include "protocol/leave.h"
#include "protocol/lobby_link.h"
#include "protocol/login.h"
#include "protocol/table_controls.h"
#include "table/main_window.h"

namespace protocol::standin {

using foundations::Frame;
using foundations::FrameReader;

namespace {

// Once the record holds 4096 names it is emptied whole before the new name goes in, so it never
// exceeds 4096 entries: the 4097th call leaves it holding one.
void trace(app::Client& c, const char* name) {
    auto& calls = c.protocol.standinCalls;
    if (calls.size() >= 4096)
        calls.clear();  // a record for tests, not a log
    calls.emplace_back(name);
}

// The start-countdown animation stops as the seating and leaving commands stop it.
void stopStartAnimationIfRunning(app::Client& c) {
    // The flag is checked first so the animation is stopped only while it runs, and it is cleared
    // here because StopStartAnimation leaves it to its caller.
    if (!c.protocol.g_bStartAni)
        return;
    protocol::StopStartAnimation(c);
    c.protocol.g_bStartAni = false;
}

}  // namespace

// --- Command handlers ---

void DecodeDeal(app::Client& c, const Frame& message) {
    trace(c, "DecodeDeal");
    FrameReader r(message);
    // A frame too short for the word at byte 268 fails the reader, and the handler returns before
    // any state changes, though the call is already recorded.
    const std::uint32_t roomKey = r.le32(268);
    if (!r.ok())
        return;
    State& p = c.protocol;
    p.g_RoomKey = roomKey;
    // AnNiuState[2] goes to 1 here and back to 0 in DecodeSitDown; both held-frame flags are
    // cleared and the keep-alive timer stops for the hand.
    p.AnNiuState[2] = 1;
    ++p.g_HandCount;
    p.g_bInHand = true;
    p.g_bPlaying = true;
    p.g_bHold1 = p.g_bHold2 = false;
    c.MainForm().TimerKeepAlive.setEnabled(false);
    PostLobby(c, WM_HALL_DEAL);
}

void DecodeTakeKitty(app::Client& c, const Frame&) {
    trace(c, "DecodeTakeKitty");
}

void DecodeBuryKitty(app::Client& c, const Frame&) {
    trace(c, "DecodeBuryKitty");
}

void DecodeTrickPlay(app::Client& c, const Frame&) {
    trace(c, "DecodeTrickPlay");
}

void DecodeDeclareTrump(app::Client& c, const Frame&) {
    trace(c, "DecodeDeclareTrump");
}

void DecodeContinueOrLeave(app::Client& c, const Frame&) {
    trace(c, "DecodeContinueOrLeave");
    stopStartAnimationIfRunning(c);
}

void DecodeSitDown(app::Client& c, const Frame&) {
    trace(c, "DecodeSitDown");
    c.protocol.AnNiuState[2] = 0;
}

void DecodePlayerLeft(app::Client& c, const Frame&) {
    trace(c, "DecodePlayerLeft");
    stopStartAnimationIfRunning(c);
    auto& keepAlive = c.MainForm().TimerKeepAlive;
    // Leaving turns the keep-alive timer back on with interval 5000; DecodeDeal and MsgDecode_47
    // switch it off again.
    keepAlive.setInterval(5000);
    keepAlive.setEnabled(true);
}

void DecodeKickOut(app::Client& c, const Frame& message) {
    trace(c, "DecodeKickOut");
    FrameReader r(message);
    // The notice text is read from byte 16 with 244 as its bound; a frame too short shows nothing
    // and leaves the seat state alone.
    const std::string text = r.text(16, 244);
    if (!r.ok())
        return;
    auto& notice = c.frmOtherExit();
    notice.Label1.Caption = text;
    notice.Visible = true;
    RestoreHall(c);
    c.protocol.g_bReady = false;
    ResetOnLeave(c);
    cards::ClearAllCards(c);
    table::ResetTable(c);
}

void DecodePlayerReady(app::Client& c, const Frame&) {
    trace(c, "DecodePlayerReady");
    // Table and cards are cleared before g_bReady is set, whereas DecodeKickOut clears g_bReady.
    table::ResetTable(c);
    cards::ClearAllCards(c);
    c.protocol.g_bReady = true;
}

// --- Hand result and history ---

void ShowRoundScore(app::Client& c, const Frame&) {
    trace(c, "ShowRoundScore");
    State& p = c.protocol;
    // A new ready countdown starts at tick 0. A pending props exit is carried out with a zero
    // count; otherwise the props result state becomes 2.
    p.g_bReadyCountdown = true;
    p.g_ReadyTicks = 0;
    p.g_bResultShowing = false;
    if (c.economy.g_bPropExitPending) {
        std::int16_t n = 0;
        ExitProp(c, n);
    } else {
        c.economy.g_PropResultState = 2;
    }
}

void ClearScoreBoard(app::Client& c) {
    trace(c, "ClearScoreBoard");
}

void ClearHeroTotals(app::Client& c) {
    trace(c, "ClearHeroTotals");
}

void ClearScoreAndHeroSeats(app::Client& c) {
    trace(c, "ClearScoreAndHeroSeats");
}

// --- Chat ---

void ShowChatMessage(app::Client& c, const Frame&) {
    trace(c, "ShowChatMessage");
    State& p = c.protocol;
    // Each message restarts the blink with ticks at 0 and the count at 8, even while a blink is
    // already running.
    p.g_bChatBlink = true;
    p.g_ChatBlinkTicks = 0;
    p.g_ChatBlinkCount = 8;
}

void UnloadSpeechBubbles(app::Client& c) {
    trace(c, "UnloadSpeechBubbles");
}

// --- Matches ---

void MsgDecode_47(app::Client& c, const Frame&) {
    trace(c, "MsgDecode_47");
    // Turns the keep-alive timer off, as DecodeDeal does.
    c.MainForm().TimerKeepAlive.setEnabled(false);
}

void MatchMsgDecode(app::Client& c, const Frame&) {
    trace(c, "MatchMsgDecode");
}

void refreshLeftTime(app::Client&) {}  // called every tick: not traced

void HideMatchPanels(app::Client& c) {
    trace(c, "HideMatchPanels");
}

// --- Stakes, prizes and the props plug-in ---

void Send93(app::Client& c, int, int, std::int32_t) {
    trace(c, "Send93");
}

void RefreshMyPrize(app::Client& c) {
    trace(c, "RefreshMyPrize");
}

void EndJadePrize(app::Client& c) {
    trace(c, "EndJadePrize");
}

void CheckPrizeAniEnd(app::Client& c) {
    trace(c, "CheckPrizeAniEnd");
}

void JadeSendReady(app::Client& c) {
    trace(c, "JadeSendReady");
}

void RefreshPrizePool(app::Client& c) {
    trace(c, "RefreshPrizePool");
}

void InitChipUI(app::Client& c) {
    trace(c, "InitChipUI");
}

void initJadeTask(app::Client& c) {
    trace(c, "initJadeTask");
}

void ExitProp(app::Client& c, std::int16_t&) {
    trace(c, "ExitProp");
    auto& e = c.economy;
    // With the plug-in state at 0 or below, nothing is reset. The count n is neither read nor
    // written.
    if (e.g_PropState <= 0)
        return;
    e.g_PropState = 0;
    e.g_bPropReady = false;
    e.g_bBaoCountdown = false;
}

void ErasePropScores(app::Client& c) {
    trace(c, "ErasePropScores");
}

void ShowPropText(app::Client& c, const std::string&) {
    trace(c, "ShowPropText");
}

void ShowPropMessage(app::Client& c) {
    trace(c, "ShowPropMessage");
}

void PlayBaoXiang(app::Client& c) {
    trace(c, "PlayBaoXiang");
}

void UseProp(app::Client& c, int) {
    trace(c, "UseProp");
}

// Answers true on every call and records nothing.
bool OwnSeatHasNoChest(app::Client&) {
    return true;
}

void ShowChestText(app::Client& c, const std::string&) {
    trace(c, "ShowChestText");
}

void rec_state(app::Client& c, int, bool) {
    trace(c, "rec_state");
}

// Returns 0 without recording the call, as GetScoreInfo does.
std::int16_t CheckSendBuff(app::Client&) {
    return 0;
}

void GetSendBuff(app::Client& c) {
    trace(c, "GetSendBuff");
}

std::int16_t GetScoreInfo(app::Client&) {
    return 0;
}

void InitShowNext(app::Client& c, bool) {
    trace(c, "InitShowNext");
}

void InitShowEnd(app::Client& c) {
    trace(c, "InitShowEnd");
}

void Rec_MSG(app::Client& c, const Frame&) {
    trace(c, "Rec_MSG");
}

// --- Main window, toolbar and seats ---

void Tou_Click(app::Client& c, int) {
    trace(c, "Tou_Click");
}

void Pic1_KeyDown(app::Client& c, int, int) {
    trace(c, "Pic1_KeyDown");
}

void Tou_MouseMove(app::Client& c, int) {
    trace(c, "Tou_MouseMove");
}

void StartCountdownAnimation(app::Client& c) {
    trace(c, "StartCountdownAnimation");
}

void HideRulesAndSpeech(app::Client& c) {
    trace(c, "HideRulesAndSpeech");
}

void UnloadExitConfirmation(app::Client& c) {
    trace(c, "UnloadExitConfirmation");
}

// --- Sound and custom controls ---

void ClearSeatEmoticons(app::Client& c) {
    trace(c, "ClearSeatEmoticons");
}

}  // namespace protocol::standin
