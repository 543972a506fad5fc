// Command 21 received: a player has left the table.
#include <optional>

#include "app/client.h"
#include "cards/countdowns.h"
#include "cards/seats.h"
#include "platform/gbk.h"
#include "protocol/link_queries.h"
#include "protocol/link_updates.h"
#include "protocol/login.h"
#include "result/hero_form.h"
#include "result/result.h"
#include "table/commands.h"
#include "table/seat_rules.h"
#include "table/seats.h"

namespace table {

namespace {

struct PlayerLeft {
    // The departed account; none when it names nobody (its first character would be code 0).
    std::optional<std::string> account;
    bool tenSeconds = false;  // the restarted ready countdown lasts 10 s, else 15 s
};

PlayerLeft readPlayerLeft(const foundations::Frame& m) {
    foundations::FrameReader r(m);
    // In an anti-cheat room the account's first byte arrives raised by one.
    const bool antiCheat = r.byte(8) == 1;
    PlayerLeft left;
    left.tenSeconds = r.byte(11) == 1;
    int first = r.byte(16);
    if (antiCheat)
        first -= 1;
    // Byte 16 is always part of the account; the rest ends at its first zero byte.
    const std::string rest = r.byteText(17, 15);
    if (first > 0)
        left.account = platform::encodeUtf8(static_cast<char32_t>(first)) + rest;
    return left;
}

// The own player is gone from the table: back to the lobby where there is one, and the end
// (the program ends here).
void endOwnDeparture(app::Client& c) {
    if (c.svc.lobby.windowExists(protocol::HallCaption(c)))
        protocol::RestoreHall(c);
    c.runtime().endProgram(0, "the server reports the own player gone from the table");
}

void restartReadyCountdown(app::Client& c, bool tenSeconds) {
    State& t = c.table;
    auto& f = c.MainForm();
    const int seconds = ReadyCountdownSeconds(tenSeconds, t.g_bBossKey);
    cards::StartReadyCountdown(c, seconds);
    f.Number.Caption = std::to_string(seconds);
    f.Number.ForeColor = 0;
    f.Number.Visible = true;
    f.Time_Img.Visible = true;
    f.Pic1.bringToFront(f.Time_Img);
    f.Pic1.bringToFront(f.Number);
    f.lbwealth.Visible = false;
}

}  // namespace

void DecodePlayerLeft(app::Client& c, const foundations::Frame& message) {
    const PlayerLeft frame = readPlayerLeft(message);
    State& t = c.table;
    auto& f = c.MainForm();
    f.LblShuffle.Visible = false;
    f.ImgShuffle.Visible = false;
    f.WebBrowser2.Visible = false;
    t.g_bShuffleOffer = false;

    if (frame.account && *frame.account == cards::SeatAccount(c, 0)) {
        endOwnDeparture(c);
        return;
    }

    result::ClearHeroTotals(c);
    for (int i = 1; i <= 3; ++i) {
        if (!frame.account || cards::SeatAccount(c, i) != *frame.account)
            continue;
        ClearDepartedSeat(c, i);
        if (c.table.g_WealthRate != 0) {
            c.table.WealthRate[static_cast<std::size_t>(i)] = 0;
            ShowWealthNumber(c, table::GetMinWealthRate(c));
            f.Imgwealth.Visible = true;
            f.lbwealth.Visible = true;
            f.Pic1.bringToFront(f.lbwealth);
        } else {
            f.Imgwealth.Visible = false;
            f.lbwealth.Visible = false;
        }
    }
    t.g_HandCount = 0;

    if (protocol::EndTimeLimit(c)) {
        t.AnNiuState[2] = 0;
        t.g_bPlaying = false;
        t.g_bReady = false;
        if (!t.g_bSpectator)
            restartReadyCountdown(c, frame.tenSeconds);
    }

    if (!f.TimerKeepAlive.Enabled()) {
        f.TimerKeepAlive.setInterval(5000);
        f.TimerKeepAlive.setEnabled(true);
    }
    if (t.g_bStartAni)
        StopStartAni(c);
    result::ClearHeroTotals(c);

    if (t.g_bSpectator)
        EndSpectating(c);
}

}  // namespace table
