// Minimal stand-ins for handlers and services that other subsystems provide. Each does only
// what the server link relies on, records its call in State::standinCalls, and is replaced by
// the real procedure (same name, outside this namespace) once that exists.
#pragma once

#include <cstdint>
#include <string>

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace protocol::standin {

// --- Command handlers of the game, seating and leaving commands ---
void DecodeDeal(app::Client& c, const foundations::Frame& message);             // command 1
void DecodeTakeKitty(app::Client& c, const foundations::Frame& message);        // command 3
void DecodeBuryKitty(app::Client& c, const foundations::Frame& message);        // command 4
void DecodeTrickPlay(app::Client& c, const foundations::Frame& message);        // command 6
void DecodeDeclareTrump(app::Client& c, const foundations::Frame& message);     // command 10
void DecodeContinueOrLeave(app::Client& c, const foundations::Frame& message);  // command 16
void DecodeSitDown(app::Client& c, const foundations::Frame& message);          // command 20
void DecodePlayerLeft(app::Client& c, const foundations::Frame& message);       // command 21
void DecodeKickOut(app::Client& c, const foundations::Frame& message);          // command 22
void DecodePlayerReady(app::Client& c, const foundations::Frame& message);      // command 23

// --- Hand result and history ---
void ShowRoundScore(app::Client& c, const foundations::Frame& frame);
void ClearScoreBoard(app::Client& c);         // empties State(0..7) and hides the score board
void ClearHeroTotals(app::Client& c);         // empties sunScore(0..3) of the hero list
void ClearScoreAndHeroSeats(app::Client& c);  // seats of Hero and Score, g_TotalScore, OK(i)

// --- Chat ---
void ShowChatMessage(app::Client& c, const foundations::Frame& frame);
void UnloadSpeechBubbles(app::Client& c);

// --- Matches ---
void MsgDecode_47(app::Client& c, const foundations::Frame& frame);
void MatchMsgDecode(app::Client& c, const foundations::Frame& frame);
void refreshLeftTime(app::Client& c);
void HideMatchPanels(app::Client& c);

// --- Stakes, prizes and the props plug-in ---
void Send93(app::Client& c, int kind, int item, std::int32_t count);
void RefreshMyPrize(app::Client& c);
void EndJadePrize(app::Client& c);
void CheckPrizeAniEnd(app::Client& c);
void JadeSendReady(app::Client& c);
void RefreshPrizePool(app::Client& c);
void InitChipUI(app::Client& c);
void initJadeTask(app::Client& c);
void ExitProp(app::Client& c, std::int16_t& n);
void ErasePropScores(app::Client& c);
void ShowPropText(app::Client& c, const std::string& text);
void ShowPropMessage(app::Client& c);
void PlayBaoXiang(app::Client& c);
void UseProp(app::Client& c, int n);
bool OwnSeatHasNoChest(app::Client& c);  // PropChipScore(0) <= 0 and no second PropScoreInfo(0)
void ShowChestText(app::Client& c, const std::string& text);  // LbProp, brought to the front
// Methods of the plug-in object.
void rec_state(app::Client& c, int kind, bool flag);
std::int16_t CheckSendBuff(app::Client& c);
void GetSendBuff(app::Client& c);
std::int16_t GetScoreInfo(app::Client& c);
void InitShowNext(app::Client& c, bool flag);
void InitShowEnd(app::Client& c);
void Rec_MSG(app::Client& c, const foundations::Frame& frame);

// --- Main window, toolbar and seats ---
void Tou_Click(app::Client& c, int index);
void Pic1_KeyDown(app::Client& c, int keyCode, int shift);
void Tou_MouseMove(app::Client& c, int index);
void StartCountdownAnimation(app::Client& c);  // Picture_ani(0) shown, Timer_ani 1500 ms on
void HideRulesAndSpeech(app::Client& c);       // rule window, Speak(0..2), Img_fan
void UnloadExitConfirmation(app::Client& c);   // frmExit

// --- Sound and custom controls ---
void ClearSeatEmoticons(app::Client& c);  // ucAni_BBQS(0..3) animations cleared

}  // namespace protocol::standin
