// The server's deal (command 1): the start of a hand. It resets the table for a full hand,
// releases the plug-in frames held since the last result, keeps the hand's parameters, shows
// the trump rank, the levels and the banker, tells the lobby and hands the cards to the deal
// animation.
#include <array>
#include <string>

#include "app/client.h"
#include "cards/countdowns.h"
#include "cards/dealt_hand.h"
#include "cards/hand_state.h"
#include "cards/seats.h"
#include "economy/props.h"
#include "protocol/link_updates.h"
#include "protocol/lobby_link.h"
#include "protocol/rings.h"
#include "result/result.h"
#include "rules/declaring.h"
#include "table/commands.h"
#include "table/main_window.h"

namespace table {

namespace {

// A hand holds at most 33 cards (25 dealt and the kitty's 8).
constexpr int kMaxCards = 33;
constexpr int kFullDeal = 25;
// The deal text: from byte 235, a character starting before byte 256.
constexpr std::size_t kDealTextAt = 235;
constexpr std::size_t kDealTextEnd = 256;

struct DealFrame {
    int count = 0;
    int countdown = 0;
    int firstLevel = 0;
    int secondLevel = 0;
    int trumpRank = 0;
    int banker = 0;
    int levelState = 0;
    int levelTarget = 0;
    std::string text;
    std::uint32_t roomKey = 0;
};

// The bytes of the deal text: single-byte characters, and double-byte ones whose lead byte
// stands before the end (a lead byte at 255 takes byte 256 as its trail); a zero ends it.
std::size_t dealTextSize(const foundations::Frame& frame) {
    std::size_t pos = kDealTextAt;
    while (pos < kDealTextEnd && frame[pos] != 0) pos += frame[pos] < 128 ? 1 : 2;
    return pos - kDealTextAt;
}

DealFrame readDeal(foundations::FrameReader& r, const foundations::Frame& frame) {
    DealFrame d;
    d.count = r.byte(8);
    d.countdown = r.byte(9);
    d.firstLevel = r.byte(10);
    d.secondLevel = r.byte(11);
    d.trumpRank = r.byte(12);
    d.banker = r.byte(13);
    d.levelState = r.byte(14);
    d.levelTarget = r.byte(15);
    d.text = r.text(kDealTextAt, dealTextSize(frame));
    d.roomKey = r.le32(268);
    return d;
}

// The banker mark's place by the banker's relative seat, in design pixels.
constexpr double kBankerMark[4][2] = {{3, 557}, {40, 328}, {472, 104}, {936, 328}};

}  // namespace

void DecodeDeal(app::Client& c, const foundations::Frame& message) {
    foundations::FrameReader reader(message);
    const DealFrame d = readDeal(reader, message);
    // More cards than a hand holds is a malformed frame.
    if (!reader.ok() || d.count > kMaxCards)
        return;

    State& t = c.table;
    const double sx = c.foundations.g_ScaleX;
    const double sy = c.foundations.g_ScaleY;
    {
        auto& f = c.MainForm();
        if (f.windowState != ui::WindowState::Normal)
            f.setWindowState(ui::WindowState::Normal);
    }
    auto& f = c.MainForm();

    t.g_bInHand = true;
    const bool wealth = c.table.g_WealthRate != 0;
    f.Imgwealth.Visible = wealth;
    f.lbwealth.Visible = wealth;

    cards::BeginDeal(c);
    t.g_bNotYetLevel = false;
    ++t.g_DealsSinceSeated;
    t.g_SeatInfoCount = 0;
    t.g_LevelState = static_cast<std::int16_t>(d.levelState);
    t.g_LevelTarget = static_cast<std::int16_t>(d.levelTarget);

    if (d.count == kFullDeal) {
        ResetTable(c);
        if (economy::PropState(c) != 0)
            economy::ResetPropShow(c);
    }

    protocol::ReleaseHeldFrames(c);

    c.result.g_bResultShowing = false;
    t.g_bShuffleAni = false;
    ++t.g_HandCount;

    protocol::BeginHand(c, d.roomKey);

    f.lblMingXi[0].Caption = rules::faceText(d.trumpRank) + "(" + rules::faceText(d.firstLevel) +
                             ":" + rules::faceText(d.secondLevel) + ")";

    if (d.banker != 0) {
        const int r = rules::relativeSeat(d.banker, cards::OwnSeatFlag(c));
        f.ImageZhuangJia.Move(kBankerMark[r][0] * sx, kBankerMark[r][1] * sy);
        f.lblMingXi[1].Caption = c.foundations.Detail[static_cast<std::size_t>(r)].username;
        f.ImageZhuangJia.Visible = true;
        f.Pic1.bringToFront(f.ImageZhuangJia);
    }

    protocol::TellLobbyOfDeal(c);

    cards::StopGameClock(c);
    f.TimerKeepAlive.setEnabled(false);
    if (ui::Form* exit = c.frmExit.ifLoaded(); exit && exit->Visible)
        c.frmExit.unload();

    cards::StopForDeal(c);
    t.AnNiuState[2] = 1;
    result::DropContinuePrompt(c);
    for (int i = 0; i <= 3; ++i) f.OK[i].Visible = false;

    cards::SetDealTrump(c, d.trumpRank, d.banker);
    cards::SetCountdownSeconds(c, t.g_bBossKey ? 10 : d.countdown);

    t.g_DealText = d.text;

    cards::JiePai(c, message);

    cards::StartDeclareCountdown(c);
    t.g_bPlaying = true;
    t.g_bLastTrickReady = true;
    t.g_WealthOdds = "0";
    if (wealth)
        t.g_WealthOdds = f.lbwealth.Caption;

    for (int i = 3; i <= 4; ++i) {
        f.Operation[i].Visible = true;
        f.Operation[i].Enabled = true;
    }
    f.imgKanDiPai.Visible = false;
    f.imgKanDiPai.Enabled = false;
    f.Img_MingxiKuang.Visible = true;
    for (int i = 0; i <= 3; ++i) f.lblMingXi[i].Visible = true;

    f.Time_Img.Move(800 * sx, 550 * sy);
    f.Number.Move(f.Time_Img.Left + 48 * sx, f.Time_Img.Top + 5 * sy);
    f.Number.Caption = std::to_string(cards::CountdownSeconds(c));
    f.Number.ForeColor = ui::rgb(0, 255, 0);
    f.Number.Visible = true;
    f.Time_Img.Visible = true;
    f.Pic1.bringToFront(f.Time_Img);
    f.Pic1.bringToFront(f.Number);
    f.Pic1.bringToFront(f.Bank);
}

}  // namespace table
