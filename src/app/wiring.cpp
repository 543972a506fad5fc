// Connects what one subsystem hands to another: the dispatcher's table of decoders, the hooks
// through which a subsystem reaches those above it, and the main timer.
#include "app/client.h"
#include "app/main_timer.h"
#include "cards/card.h"
#include "cards/commands.h"
#include "cards/countdowns.h"
#include "cards/seats.h"
#include "chat/chat.h"
#include "chat/windows.h"
#include "economy/goods.h"
#include "economy/goods_form.h"
#include "economy/prizes.h"
#include "economy/props.h"
#include "economy/stakes.h"
#include "economy/table_design.h"
#include "foundations/commands.h"
#include "matches/matches.h"
#include "matches/panels.h"
#include "media/settings.h"
#include "protocol/commands.h"
#include "protocol/login.h"
#include "protocol/rings.h"
#include "result/board_windows.h"
#include "result/hero_form.h"
#include "result/result.h"
#include "table/around.h"
#include "table/commands.h"
#include "table/leave_reset.h"
#include "table/main_window.h"
#include "table/seats.h"
#include "table/table_controls.h"

namespace app {

namespace {

// The decoder of each command the server sends; numbers without one go to the props plug-in.
void wireDispatcher(protocol::Hooks& link) {
    namespace cmd = foundations::cmd;
    // Entries are filled in the order below, so a number set twice keeps the last decoder. The
    // match-range loop replaces any earlier entry inside the range, and PrizeList, set after it,
    // replaces the loop's entry if its number lies there.
    auto& d = link.decode;
    d[cmd::Deal] = table::DecodeDeal;
    d[cmd::TakeKitty] = cards::DecodeTakeKitty;
    d[cmd::BuryKitty] = cards::DecodeBuryKitty;
    d[cmd::TrickPlay] = cards::DecodeTrickPlay;
    d[cmd::HandResult] = result::DecodeHandResult;
    d[cmd::DeclareTrump] = cards::DecodeDeclareTrump;
    d[cmd::StartCountdown] = table::DecodeStartCountdown;
    d[cmd::ContinueOrLeave] = table::DecodeContinueOrLeave;
    d[cmd::Login] = protocol::DecodeLogin;
    d[cmd::ChatMsg] = chat::DecodeChatMsg;
    d[cmd::SitDown] = table::DecodeSitDown;
    d[cmd::PlayerLeft] = table::DecodePlayerLeft;
    d[cmd::KickOut] = table::DecodeKickOut;
    d[cmd::PlayerReady] = table::DecodePlayerReady;
    d[cmd::ReconnectAck] = protocol::DecodeReconnectAck;
    // These two commands share the decoder that unlisted numbers reach through decodeOther, so
    // both are handed to the props plug-in.
    d[cmd::PropNotice] = economy::DecodeForPlugin;
    d[cmd::PropAction] = economy::DecodeForPlugin;
    d[cmd::PropSettle] = economy::DecodePropSettle;
    d[cmd::MatchTable] = matches::MsgDecode_47;
    // Both range ends are inclusive; the cast only matches the table's index type.
    for (int n = cmd::FirstMatchCommand; n <= cmd::LastMatchCommand; ++n)
        d[static_cast<std::size_t>(n)] = matches::MatchMsgDecode;
    d[cmd::PrizeList] = economy::MsgDecode_94;
    link.decodeOther = economy::DecodeForPlugin;
}

}  // namespace

// The protocol, economy and matches hooks are bound to free functions directly. The cards hooks
// and the window handlers are lambdas capturing this, so the Client must outlive every subsystem
// and form holding them.
void Client::wireSubsystems() {
    protocol::Hooks& link = protocol.hooks;
    wireDispatcher(link);
    // Protocol code reaches economy, table, result, cards and chat only through these hooks;
    // several bind under another name, such as ClearEmoticons to chat::ForgetEmoticons.
    link.PropLoaded = economy::PropLoaded;
    link.ExitProp = economy::ExitProp;
    link.rec_state = economy::rec_state;
    link.BossMode = table::BossMode;
    link.Playing = table::Playing;
    link.ResultShowing = result::ResultShowing;
    link.EndResultShowing = result::EndResultShowing;
    link.LeaveAndClearTable = table::LeaveAndClearTable;
    link.StopCountdowns = cards::StopCountdowns;
    link.StopPlaying = table::StopPlaying;
    link.ClearEmoticons = chat::ForgetEmoticons;
    link.EndShuffleOffer = table::EndShuffleOffer;
    link.ClearTableOnLeave = table::ClearTableOnLeave;
    link.ReadyForConnect = table::ReadyForConnect;
    link.ShowChatButton = table::ShowChatButton;
    link.EndStartAni = table::EndStartAni;
    link.ClearHeroTotals = result::ClearHeroTotals;

    economy::Hooks& props = economy.hooks;
    props.Tou_Click = table::Tou_Click;
    props.Pic1_KeyDown = table::Pic1_KeyDown;
    props.Tou_MouseMove = table::Tou_MouseMove;
    // ShowRoundScore is served by result::ShowHeldResult, under another name than its hook.
    props.ShowRoundScore = result::ShowHeldResult;
    props.ShowDeferredResult = result::ShowDeferredResult;

    // The match commands' calls into the economy.
    matches::Hooks& items = matches.hooks;
    items.GetAllGoods = economy::GetAllGoods;
    items.splitGoodsInfo = economy::splitGoodsInfo;
    items.ShowMyGoodsPage = economy::ShowMyGoodsPage;
    items.ClearSeatFlags = cards::ClearSeatFlags;
    items.GetMyItemNum = economy::GetMyItemNum;
    items.LoadUserChip = economy::LoadUserChip;
    items.ApplyStake = economy::ApplyStake;
    items.Send95 = economy::Send95;
    items.SetPrizePool = economy::SetPrizePool;
    items.SetOwnPrize = economy::SetOwnPrize;

    // Cards hooks take no client argument; each lambda supplies *this, so the callers in cards
    // pass only the frame or nothing.
    cards.hooks.SendCommand = [this](cards::Frame& frame) { protocol::SendCommand(*this, frame); };
    cards.hooks.RestoreHall = [this] { protocol::RestoreHall(*this); };
    cards.hooks.HideJadeTask = [this] { economy::HideJadeTask(*this); };
    // Hides the chat phrase and talk windows first, then the score and hero windows.
    cards.hooks.PutWindowsAway = [this] {
        chat::HidePhrasesAndTalk(*this);
        result::HideScoreAndHero(*this);
    };

    // The sound settings window: its load, and the plug-in it tells of the event sounds.
    media.hooks.rec_state = economy::RecStateWhileLoaded;
    // The sound window's load runs VosSet_Form_Load with the client; the form argument is not
    // used.
    VosSet.onLoad = [this](media::VosSetForm&) { media::VosSet_Form_Load(*this); };
    // The chat windows' loads and events.
    chat::wireChat(*this);

    // The exit confirmation, the forced-leave notice, the player card and the rules window.
    table::WireTableWindows(*this);

    // The main timer's tick and rest query are attached here, in the main window's load, together
    // with the chat, economy, match and prop controls; before this load the timer has neither.
    MainForm.onLoad = [this](table::MainForm& f) {
        f.TimerBong.onTimer = [this] { TimerBong_Timer(*this); };
        // The rest query is MainTimerIdleUntil: 0 while any subsystem's step is busy, else the
        // earlier of the card countdowns' and VIP badges' idle times.
        f.TimerBong.restUntil([this] { return MainTimerIdleUntil(*this); });
        chat::wireMainFormChat(*this);
        economy::wireEconomyControls(*this);
        matches::wireMatchControls(*this);
        economy::wirePropControls(*this);
    };
    // The goods window: its load starts the goods-picture pump; its unload drops a transfer.
    FrmGoods.onLoad = [this](economy::GoodsForm&) { economy::FrmGoods_Form_Load(*this); };
    FrmGoods.onUnload = [this](economy::GoodsForm&) { economy::FrmGoods_Form_Unload(*this); };
    // Each of these loads forwards the client; the score and hero loads also pass their form.
    exchangeFrm.onLoad = [this](economy::ExchangeForm&) { economy::exchangeFrm_Form_Load(*this); };
    Score.onLoad = [this](result::ScoreForm& f) { result::Score_Form_Load(*this, f); };
    Hero.onLoad = [this](result::HeroForm& f) { result::Hero_Form_Load(*this, f); };
}

}  // namespace app
