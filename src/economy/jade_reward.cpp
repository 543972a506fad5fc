// The jade reward after a hand, the hand-over to the own prize and the held-back score board,
// and the ready command that follows the ready press once they have been shown.
#include <algorithm>

#include "app/client.h"
#include "cards/seats.h"
#include "economy/box_numbers.h"
#include "economy/prizes.h"
#include "foundations/numbers.h"
#include "platform/gbk.h"
#include "protocol/command_rec.h"

namespace economy {

namespace {

// The most digit pictures the reward shows: the rightmost characters of a longer amount.
constexpr std::size_t kMaxJadeDigits = 16;

// Keeps the last 16 code points: a 20-character amount keeps characters 5 to 20.
std::u32string jadeChars(const std::string& amount) {
    std::u32string s = platform::toCodePoints(amount);
    if (s.size() > kMaxJadeDigits)
        s.erase(0, s.size() - kMaxJadeDigits);
    return s;
}

int digitOf(char32_t ch) {
    // Characters other than ASCII digits show as 0.
    return ch >= U'0' && ch <= U'9' ? static_cast<int>(ch - U'0') : 0;
}

void pauseHide(media::SpriteSheet* s) {
    // A null sheet is ignored.
    if (!s)
        return;
    s->Pause();
    s->surface().Visible = false;
}

// Puts the characters on the reward's digit pictures, the last on the last picture.
void showJadeDigits(app::Client& c, const std::u32string& s) {
    auto& f = c.MainForm();
    auto& digits = f.APNG_JadeNum;
    if (digits.empty())
        return;
    // Every picture is hidden first, so pictures to the left of a shorter amount stay hidden.
    for (auto& d : digits) pauseHide(d.get());
    const int u = static_cast<int>(digits.size()) - 1;
    // n is capped at the number of pictures, and the rightmost characters win.
    const int n = std::min(static_cast<int>(s.size()), u + 1);
    for (int i = 0; i < n; ++i) {
        // The text is right-aligned. With three pictures and "45", picture 2 gets 5, picture 1
        // gets 4, and picture 0 stays hidden.
        media::SpriteSheet& d = *digits[static_cast<std::size_t>(u - i)];
        d.Pause(digitOf(s[s.size() - 1 - static_cast<std::size_t>(i)]));
        d.surface().Visible = true;
        f.Pic1.bringToFront(d.surface());
    }
}

void hideJadeReward(app::Client& c) {
    auto& f = c.MainForm();
    pauseHide(f.APNG_Jadefinish.get());
    pauseHide(f.APNG_JadeKuang.get());
    for (auto& d : f.APNG_JadeNum) pauseHide(d.get());
    // Besides the reward's sprites, this also clears g_bJadeAni and hides the task panel.
    c.economy.g_bJadeAni = false;
    f.Pic_Jadetask.Visible = false;
}

// Resets the own prize's state and time, raises g_bMyPrizeAni, and shows and starts the prize
// sheet when it exists.
void startOwnPrize(app::Client& c) {
    auto& e = c.economy;
    auto& f = c.MainForm();
    e.g_MyPrizeAniState = 0;
    e.g_MyPrizeAniTime = 0;
    e.g_bMyPrizeAni = true;
    if (f.APNG_prize) {
        f.APNG_prize->surface().Visible = true;
        f.Pic1.bringToFront(f.APNG_prize->surface());
        f.APNG_prize->Start(-1, 200);
    }
}

// The own prize's final digits at once, without rolling.
void showOwnPrizeNow(app::Client& c) {
    auto& e = c.economy;
    auto& f = c.MainForm();
    // It is started only when hidden, so a running prize animation is not restarted.
    if (f.APNG_prize && !f.APNG_prize->surface().Visible) {
        f.APNG_prize->surface().Visible = true;
        f.Pic1.bringToFront(f.APNG_prize->surface());
        f.APNG_prize->Start(-1, 200);
    }
    auto& places = f.APNG_prizenum;
    if (!places.empty()) {
        std::string s = foundations::DigitsText(e.g_MyPrize);
        const int u = static_cast<int>(places.size()) - 1;
        // Only the rightmost digits that fit are kept: with four places, 123456 shows 3456.
        if (static_cast<int>(s.size()) > u + 1)
            s.erase(0, s.size() - static_cast<std::size_t>(u + 1));
        for (auto& d : places) pauseHide(d.get());
        const int n = static_cast<int>(s.size());
        for (int i = 0; i < n; ++i) {
            media::SpriteSheet& d = *places[static_cast<std::size_t>(u - i)];
            d.Pause(digitOf(static_cast<unsigned char>(s[static_cast<std::size_t>(n - 1 - i)])));
            d.surface().Visible = true;
            f.Pic1.bringToFront(d.surface());
        }
    }
    // Clearing this stops EndJadePrize, CheckPrizeAniEnd and JadeSendReady from going back to the
    // own prize.
    e.g_bJadePrize = false;
}

void hideOwnPrize(app::Client& c) {
    auto& f = c.MainForm();
    for (auto& d : f.APNG_prizenum) pauseHide(d.get());
    pauseHide(f.APNG_prize.get());
    c.economy.g_bMyPrizeAni = false;
}

void showScoreBoard(app::Client& c) {
    c.Score().Show();
    // Clearing g_bJadeTimer ends the score-board branches in EndJadePrize, CheckPrizeAniEnd and
    // JadeSendReady.
    c.economy.g_bJadeTimer = false;
}

std::unique_ptr<media::SpriteSheet> makeDigit(app::Client& c, int index) {
    // Each extra digit is a hidden, paused 22 x 29 sheet on Pic1 with the given surface index.
    auto d = std::make_unique<media::SpriteSheet>(c.MainForm().Pic1, c.runtime(), c.svc.resources,
                                                  "APNG_JadeNum");
    d->surface().Index = index;
    d->LoadAnimation(818, 0, 0, 1, 10);
    d->Pause();
    d->surface().Visible = false;
    d->Move(d->surface().Left, d->surface().Top, 22, 29);
    c.MainForm().Pic1.bringToFront(d->surface());
    return d;
}

// Where the n digits begin on the banner and how far apart they are, in designed pixels.
std::pair<int, int> digitOffsets(std::size_t n) {
    // A short amount starts further right. Three digits sit at 170, 190 and 210; five or more
    // start at 140 and step by 16.
    switch (n) {
        case 0:
        case 1:
            return {190, 20};
        case 2:
            return {180, 20};
        case 3:
            return {170, 20};
        case 4:
            return {160, 20};
        default:
            return {140, 16};
    }
}

}  // namespace

void StartJadeTimer(app::Client& c) {
    c.economy.g_bJadeTimer = true;
    // CheckPrizeAniEnd acts only once more than 2000 ms have passed since this time.
    c.economy.g_JadeTaskTime = c.runtime().nowMs();
}

void ShowJadePrize(app::Client& c) {
    auto& e = c.economy;
    auto& f = c.MainForm();
    const std::int64_t now = c.runtime().nowMs();
    // The controls come with the jade panel's layout at start-up.
    if (!f.APNG_Jadefinish || !f.APNG_JadeKuang || f.APNG_JadeNum.empty())
        return;
    media::SpriteSheet& medal = *f.APNG_Jadefinish;
    media::SpriteSheet& banner = *f.APNG_JadeKuang;
    medal.Start(-1, 200);
    medal.surface().Visible = true;
    f.Pic1.bringToFront(medal.surface());
    banner.surface().Visible = true;
    f.Pic1.bringToFront(banner.surface());

    const std::u32string s = jadeChars(e.g_JadeAmount);
    const std::size_t n = s.size();
    // The first sheet, made by initJadeTask, is kept and the rest are dropped; one sheet is added
    // per extra character, so there are max(n, 1) sheets.
    f.APNG_JadeNum.resize(1);
    for (std::size_t i = 1; i < n; ++i) f.APNG_JadeNum.push_back(makeDigit(c, static_cast<int>(i)));
    const double sx = c.foundations.g_ScaleX;
    const auto [first, step] = digitOffsets(n);
    const auto& b = banner.surface();
    for (std::size_t i = 0; i < f.APNG_JadeNum.size(); ++i) {
        media::SpriteSheet& d = *f.APNG_JadeNum[i];
        pauseHide(&d);
        // Left is the banner's left plus (first + step * i) * sx, and the top is the banner's top
        // plus 27 * sx. With n = 2, sx = 1 and the banner at x = 100, the digits sit at 280 and
        // 300.
        d.Move(b.Left + (first + step * static_cast<double>(i)) * sx, b.Top + 27 * sx, 22, 29);
        f.Pic1.bringToFront(d.surface());
    }
    showJadeDigits(c, s);
    // EndJadePrize waits 5000 ms from this time.
    e.g_JadeAniTime = now;
    e.g_bJadeAni = true;
    e.g_bJadeShowing = true;
}

void EndJadePrize(app::Client& c) {
    auto& e = c.economy;
    // Before 5000 ms have passed nothing changes, and g_bJadeShowing stays set.
    if (c.runtime().nowMs() - e.g_JadeAniTime < 5000)
        return;
    hideJadeReward(c);
    if (e.g_bJadePrize)
        startOwnPrize(c);
    else if (e.g_bJadeTimer)
        showScoreBoard(c);
    e.g_bJadeShowing = false;
}

void CheckPrizeAniEnd(app::Client& c) {
    auto& e = c.economy;
    auto& f = c.MainForm();
    // Nothing happens until the jade timer is set and more than 2000 ms have passed since
    // StartJadeTimer.
    if (!e.g_bJadeTimer || c.runtime().nowMs() - e.g_JadeTaskTime <= 2000)
        return;
    const bool frameHidden = !f.APNG_prize || !f.APNG_prize->surface().Visible;
    // The own prize starts only when its sheet is missing or hidden, a prize is pending, and the
    // reward is no longer showing.
    if (frameHidden && e.g_bJadePrize && !e.g_bJadeShowing) {
        startOwnPrize(c);
        hideJadeReward(c);
    } else if (!e.g_bJadeShowing && !e.g_bJadePrize && !e.g_bJadeReady) {
        hideOwnPrize(c);
        showScoreBoard(c);
    }
}

void ShowJadeNum(app::Client& c) {
    auto& e = c.economy;
    const std::int64_t t = c.runtime().nowMs();
    // A ready press finishes whichever display is current at once: first the reward's digits,
    // otherwise the own prize's final digits.
    if (e.g_bJadeShowing) {
        showJadeDigits(c, jadeChars(e.g_JadeAmount));
        e.g_bJadeShowing = false;
    } else if (e.g_bJadePrize) {
        showOwnPrizeNow(c);
    }
    e.g_bJadeReady = true;
    // JadeSendReady measures its 2000 ms wait from this time.
    e.g_JadeReadyTime = t;
}

void JadeSendReady(app::Client& c) {
    auto& e = c.economy;
    const std::int64_t t = c.runtime().nowMs();
    // Each call does at most one step and needs 2000 ms since the previous one. The steps are:
    // show the own prize, which clears g_bJadePrize; then show the score board, which clears
    // g_bJadeTimer; and only then send the ready command.
    if (t - e.g_JadeReadyTime < 2000)
        return;
    if (e.g_bJadePrize) {
        hideJadeReward(c);
        showOwnPrizeNow(c);
        e.g_JadeReadyTime = t;
        return;
    }
    if (e.g_bJadeTimer) {
        hideOwnPrize(c);
        showScoreBoard(c);
        e.g_JadeReadyTime = t;
        return;
    }
    hideJadeReward(c);
    hideOwnPrize(c);
    e.g_bJadeReady = false;
    // The command's fields are fixed values here, and the seat flag is the own seat's.
    protocol::CommandRec rec;
    rec.cmd = 16;
    rec.seatFlag = cards::OwnSeatFlag(c);
    rec.param = {0, 0, 0, 1};
    protocol::SendCommandRec(c, rec);
}

}  // namespace economy
