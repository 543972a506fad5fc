// Command 16 received: after a hand the table goes on (with the seat-change offer and the
// room's wealth multiplier), the seat-change page goes away, or players short of coins must
// leave.
#include "app/client.h"
#include "cards/countdowns.h"
#include "cards/seats.h"
#include "economy/prizes.h"
#include "economy/props.h"
#include "foundations/helpers.h"
#include "protocol/leave.h"
#include "protocol/link_updates.h"
#include "rules/declaring.h"
#include "table/commands.h"
#include "table/seat_rules.h"
#include "table/seats.h"

namespace table {

namespace {

struct ContinueOrLeave {
    std::uint8_t seats = 0;   // short of coins: the seat flags of the players who must leave
    std::uint8_t byte11 = 0;  // goes on: 1 allows the shuffle animation, 0 ends the round;
                              // short of coins: the seats told to change rooms
    bool offerNow = false;    // show the seat-change offer now
    std::uint8_t kind = 0;    // 0 goes on, 1 nothing, 2 seat-change page away, else short
    std::int32_t wealthRate = 0;
};

ContinueOrLeave readContinueOrLeave(const foundations::Frame& m) {
    foundations::FrameReader r(m);
    return {static_cast<std::uint8_t>(r.byte(6) & 15), r.byte(11), r.byte(13) == 1, r.byte(15),
            static_cast<std::int32_t>(r.le32(16))};
}

// The seat-change offer placed beside the wealth picture; shown at once when asked.
void offerSeatChange(app::Client& c, bool now) {
    State& t = c.table;
    auto& f = c.MainForm();
    const double sy = c.foundations.g_ScaleY;
    auto& img = f.ImgShuffle;
    img.Left = f.Imgwealth.Left + f.Imgwealth.Width - 50 * sy + f.Time_Img.Width + 6 * sy;
    img.Top = 550 * sy;
    f.LblShuffle.Left = img.Left;
    f.LblShuffle.Top = img.Top + 6 * sy;
    auto& page = f.WebBrowser2;
    page.Move(img.Left, img.Top + img.Height, img.Width, 2 * img.Height);
    t.g_bShuffleOffer = true;
    if (!now)
        return;
    img.Visible = true;
    f.LblShuffle.Visible = true;
    f.Pic1.bringToFront(img);
    f.Pic1.bringToFront(f.LblShuffle);
    f.TimerShuffle.setInterval(300);
    f.TimerShuffle.setEnabled(true);
    f.LblShuffle.Caption = t.ShuffleText[0];
    t.g_ShuffleIndex = 0;
    page.Navigate(t.g_ShuffleUrl);
    f.Pic1.bringToFront(page);
    page.Visible = true;
}

void goOn(app::Client& c, const ContinueOrLeave& frame) {
    State& t = c.table;
    auto& f = c.MainForm();
    if (frame.byte11 == 0)
        t.g_bRoundDone = true;
    if (protocol::EndTimeLimit(c)) {
        t.g_bInHand = false;
        if (!t.g_bSpectator) {
            if (frame.byte11 == 1)
                t.g_bShuffleAni = true;
            offerSeatChange(c, frame.offerNow);
            f.lbwealth.Visible = false;
        }
    }
    auto& rate = c.table.g_WealthRate;
    if (rate != 0) {
        rate = frame.wealthRate;
        ShowWealthNumber(c, rate);
        f.Imgwealth.Visible = true;
        f.lbwealth.Visible = true;
    } else {
        f.Imgwealth.Visible = false;
        f.lbwealth.Visible = false;
    }
}

// The own player must leave: the notice, the other seats emptied, the leave frame sent and
// the plug-in shut down. The table itself is left by the notice's buttons.
void leaveShortOfCoins(app::Client& c, const ContinueOrLeave& frame) {
    State& t = c.table;
    economy::State& e = c.economy;
    economy::StartJadeTimer(c);

    auto& notice = c.frmOtherExit();
    notice.Label1.Caption = ShortOfCoinsNotice(frame.byte11, cards::OwnSeatFlag(c));
    auto& main = c.MainForm();
    if (main.windowState != ui::WindowState::Minimized) {
        notice.TopMost = true;
        foundations::CentreOverMainWindow(c, notice);
        notice.Visible = true;
        notice.requestRaise();
    }

    for (int i = 1; i <= 3; ++i)
        if (!cards::SeatAccount(c, i).empty())
            ClearSeatShortOfCoins(c, i);

    auto& keepAlive = main.TimerKeepAlive;
    if (c.matches.G_MatchType <= 1 && keepAlive.Enabled())
        keepAlive.setEnabled(false);
    cards::StopReadyCountdown(c);
    t.g_bPlaying = false;
    t.g_bReady = false;
    // Also when the server has closed already: the close is then no lost connection either.
    protocol::StopWatchdogAndLeave(c);

    if (e.g_PropResultState == 1)
        e.g_bPropExitPending = true;
    else if (e.g_PropState > 0)
        economy::ExitProp(c, 0);
}

void shortOfCoins(app::Client& c, const ContinueOrLeave& frame) {
    State& t = c.table;
    auto& f = c.MainForm();
    t.g_bPlaying = false;
    t.g_bInHand = false;
    f.LblShuffle.Visible = false;
    f.ImgShuffle.Visible = false;
    f.WebBrowser2.Visible = false;
    t.g_bShuffleOffer = false;

    for (int bit = 0; bit < 4; ++bit) {
        const auto flag = static_cast<std::uint8_t>(1 << bit);
        if ((frame.seats & flag) == 0)
            continue;
        const int r = rules::relativeSeat(flag, cards::OwnSeatFlag(c));
        ShowSysLine(c,
                    ShortOfCoinsLine(c.foundations.Detail[static_cast<std::size_t>(r)].username));
        t.g_bReady = false;
        t.g_bPlaying = false;
        if (r == 0)
            leaveShortOfCoins(c, frame);
    }
    if (t.g_bSpectator)
        EndSpectating(c);
}

}  // namespace

void DecodeContinueOrLeave(app::Client& c, const foundations::Frame& message) {
    const ContinueOrLeave frame = readContinueOrLeave(message);
    StopStartAni(c);
    switch (frame.kind) {
        case 0:
            goOn(c, frame);
            break;
        case 1:
            break;
        case 2:
            c.MainForm().WebBrowser2.Visible = false;
            break;
        default:
            shortOfCoins(c, frame);
            break;
    }
}

}  // namespace table
