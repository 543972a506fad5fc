// Command 20 received: a player, the own one included, has sat down at the table.
#include <algorithm>
#include <optional>

#include "app/client.h"
#include "cards/card.h"
#include "cards/seats.h"
#include "economy/props.h"
#include "foundations/pictures.h"
#include "matches/matches.h"
#include "protocol/link_queries.h"
#include "protocol/login.h"
#include "result/board_windows.h"
#include "result/result.h"
#include "rules/declaring.h"
#include "table/commands.h"
#include "table/main_window.h"
#include "table/seat_rules.h"
#include "table/seats.h"
#include "table/table_controls.h"
#include "table/user_info.h"

namespace table {

namespace {

struct SitDown {
    std::uint8_t ownSeat = 0;  // the receiver's own seat flag, used while it is unknown
    std::string account;
    bool ready = false;     // the player is ready: the ready mark is shown
    std::uint8_t seat = 0;  // the seated player's seat flag
    std::int32_t wealthRate = 0;
    bool doubledDice = false;  // the notice lbfont(0)
    bool coinCap = false;      // the notice lbfont(2)
    bool propsAllowed = false;
};

// The frame is dropped whole when it names no seat: its seat flag, or the own seat flag while
// the own seat is still unknown, is not one of 1, 2, 4 and 8.
std::optional<SitDown> readSitDown(const foundations::Frame& m, std::uint8_t knownOwnSeat) {
    foundations::FrameReader r(m);
    SitDown s;
    s.ownSeat = r.byte(6) & 15;
    s.account = r.byteText(168, 16);
    s.ready = r.byte(208) == 1;
    s.seat = r.byte(226) & 15;
    s.wealthRate = static_cast<std::int32_t>(r.le32(234));
    s.doubledDice = r.byte(238) == 1;
    s.coinCap = r.byte(240) == 1;
    s.propsAllowed = r.byte(255) == 0;
    if (!r.ok() || !IsSeatFlag(s.seat) || (knownOwnSeat == 0 && !IsSeatFlag(s.ownSeat)))
        return std::nullopt;
    return s;
}

void dropShuffleOffer(app::Client& c) {
    State& t = c.table;
    auto& f = c.MainForm();
    if (f.TimerShuffle.Enabled() || f.LblShuffle.Visible || t.g_bShuffleOffer) {
        HideShuffleOffer(c);
        t.g_bShuffleOffer = false;
    }
    f.WebBrowser2.Visible = false;
    t.g_bOtherExitCancel = false;
    t.g_DealsSinceSeated = 0;
}

// Once the four seats are known every player gets a chat voice, no two of one sex alike.
void assignVoices(app::Client& c) {
    State& t = c.table;
    t.AnNiuState[5] = 0;
    t.AnNiuState[6] = 0;
    t.WomanVoiceTaken = {};
    t.ManVoiceTaken = {};
    for (DetailRec& d : c.foundations.Detail) {
        if (d.sex != 0 && d.sex != 1)
            continue;
        const int drawn = std::clamp(static_cast<int>(c.svc.random.next() * 4), 0, 3);
        const bool woman = d.sex == 0;
        const int slot = TakeVoiceSlot(woman ? t.WomanVoiceTaken : t.ManVoiceTaken, drawn);
        d.voice = VoiceText(slot);
        d.voiceSet = "27";
        d.voiceSex = woman ? 2 : 3;
    }
}

bool othersReady(app::Client& c) {
    auto& ok = c.MainForm().OK;
    return ok[1].Visible && ok[2].Visible && ok[3].Visible;
}

void clearTableForNextHand(app::Client& c) {
    ResetTable(c);
    cards::ClearAllCards(c);
    c.table.g_bReady = true;
}

void showPlayer(app::Client& c, int s, int avatar) {
    const auto si = static_cast<std::size_t>(s);
    const DetailRec& d = c.foundations.Detail[si];
    auto& f = c.MainForm();
    const std::string& avatarId = c.foundations.AvatarPicId[static_cast<std::size_t>(avatar)];
    foundations::LoadPicIdGif(c, avatarId, f.Tou[s]);

    auto& name = f.Nid[s];
    name.Caption = SeatNameLine(d.nameTag, d.username);
    if (const auto colour = VipNameColor(d.vip))
        name.ForeColor = *colour;

    State& t = c.table;
    auto& badge = f.img_vip[s];
    if (d.vip >= 1 && d.vip <= 6) {
        badge.Visible = true;
        foundations::LoadResGif(c, 822 + 4 * d.vip, "GIF", badge);
        f.Pic1.bringToFront(badge);
        t.VipAniTicks[si] = 0;
        t.VipAniFrame[si] = 1;
        t.g_bVipAni = true;
    } else {
        badge.Visible = false;
        t.VipAniTicks[si] = 0;
    }

    f.Cash[s].Caption = AmountText(d.coin) + "金币";
    f.Level[s].Caption = d.levelTitle;
    f.Pic1.bringToFront(f.Nid[s]);
    f.Pic1.bringToFront(f.Cash[s]);
    f.Pic1.bringToFront(f.Level[s]);

    result::ShowSeatOnBoards(c, s, d.username, avatarId);
    t.RoundSeat[si].pic = std::to_string(avatar);
    t.RoundSeat[si].name = d.username;
}

void showRoomNotices(app::Client& c, const SitDown& frame, int s) {
    auto& f = c.MainForm();
    f.lbfont[0].Visible = frame.doubledDice;
    if (frame.coinCap)
        f.lbfont[2].Visible = true;
    c.table.g_WealthRate = frame.wealthRate;
    if (frame.wealthRate != 0) {
        f.lbfont[1].Visible = false;
        c.table.WealthRate[static_cast<std::size_t>(s)] = frame.wealthRate;
        ShowWealthNumber(c, table::GetMinWealthRate(c));
        f.Imgwealth.Visible = true;
        f.lbwealth.Visible = true;
    } else {
        f.Imgwealth.Visible = false;
        f.lbwealth.Visible = false;
    }
}

}  // namespace

void DecodeSitDown(app::Client& c, const foundations::Frame& message) {
    const std::optional<SitDown> frame = readSitDown(message, cards::OwnSeatFlag(c));
    if (!frame)
        return;
    State& t = c.table;
    economy::State& e = c.economy;
    dropShuffleOffer(c);

    ++t.g_SeatInfoCount;
    if (cards::OwnSeatFlag(c) == 0)
        cards::SetSeatFlag(c, 0, frame->ownSeat);
    const int s = rules::relativeSeat(frame->seat, cards::OwnSeatFlag(c));
    const auto si = static_cast<std::size_t>(s);
    if (s == 0)
        t.AnNiuState[2] = 0;
    ++t.g_SeatedCount;

    // The table is full before the first hand: the table comes forward, the lobby goes down.
    if (t.g_SeatedCount == 4 && protocol::HandState(c) == 0) {
        c.MainForm().setWindowState(ui::WindowState::Normal);
        protocol::MinimizeHall(c);
        c.MainForm().requestRaise();
    }

    cards::SetSeatAccount(c, s, frame->account);
    if (s != 0 && e.g_PropState > 0)
        economy::ClearUser(c, static_cast<std::int16_t>(s));
    if (s != 0)
        cards::SetSeatFlag(c, s, frame->seat);
    DetailRec& d = c.foundations.Detail[si];
    ParseUserInfo(d, message);
    const int tier = CoinTier(d.coin);

    if (frame->propsAllowed && e.g_PropEnabled == 1) {
        if (e.g_PropState == 0)
            economy::InitProp(c);
    } else {
        // Props are not for this table: a loaded plug-in is shut down before it goes off.
        if (e.g_PropState > 0)
            economy::ExitProp(c, 0);
        e.g_PropState = -1;
    }
    if (e.g_PropObj && d.coin > 0) {
        const bool accepted = economy::SetUserinfo(
            c, d.username, cards::SeatAccount(c, s), cards::SeatFlag(c, s),
            static_cast<std::int16_t>(s), d.memberLevel != 0, d.sex, d.nameTag, d.figure);
        if (!accepted) {
            economy::ExitProp(c, 0);
            e.g_PropState = -1;
        }
    }

    auto& f = c.MainForm();
    f.Tou[s].Visible = false;
    f.Tou[s].Enabled = false;
    foundations::LoadPicIdGif(c, c.foundations.ReadyPicId[static_cast<std::size_t>(tier)], f.OK[s]);
    if (frame->ready) {
        f.OK[s].Visible = true;
        f.Pic1.bringToFront(f.OK[s]);
    }

    if (const auto* match = matches::MatchSeatOf(c, cards::SeatAccount(c, s))) {
        f.lbl_score[s].Caption = std::to_string(match->match_score);
        f.lbl_sort[s].Caption = std::to_string(match->match_sort);
    }

    if (t.g_SeatInfoCount == 4)
        assignVoices(c);
    if (othersReady(c) && protocol::HandState(c) == 0)
        clearTableForNextHand(c);

    showPlayer(c, s, AvatarIndex(d.figure));

    if (t.g_SeatedCount == 4 && !t.g_bReady) {
        clearTableForNextHand(c);
        ShowSysLine(c, kStartSoonText);
    }
    // After the resets, which hide the notices and the wealth label.
    showRoomNotices(c, *frame, s);
}

}  // namespace table
