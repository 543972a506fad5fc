// The prize pool on the stake bar, rolled place by place when it changes, and the own lottery
// prize rolled on its sprite-sheet digits.
#include <algorithm>
#include <cmath>

#include "app/client.h"
#include "economy/box_numbers.h"
#include "economy/prizes.h"
#include "foundations/frame.h"
#include "foundations/helpers.h"
#include "foundations/numbers.h"
#include "matches/matches.h"

namespace economy {

namespace {

// The pool has 12 labels in Lb_prize, and the own prize needs at least 11 digit sprite sheets.
constexpr int kPoolPlaces = 12;
constexpr int kPrizePlaces = 11;

// The amount's text cut to its rightmost `places` characters: what the places can show.
std::string placesText(double amount, int places) {
    // Keeps the rightmost characters: a 13-character text shown in 12 places loses its first
    // character.
    std::string s = foundations::DigitsText(amount);
    if (static_cast<int>(s.size()) > places)
        s.erase(0, s.size() - static_cast<std::size_t>(places));
    return s;
}

void showPlace(ui::Label& place, char ch) {
    place.Caption = std::string(1, ch);
    place.Visible = true;
}

// Any character that is not a digit pauses its sheet on frame 0.
int digitOf(char ch) {
    return ch >= '0' && ch <= '9' ? ch - '0' : 0;
}

}  // namespace

void SetPrizePool(app::Client& c, double amount) {
    auto& e = c.economy;
    // The digits roll only when a positive pool is already shown and the amount differs. The first
    // amount (pool 0), or the same amount again, is drawn at once by RefreshPrizePool.
    if (e.g_PrizePool > 0 && e.g_PrizePool != amount) {
        // The digits roll to the new amount.
        e.g_PrizePool = amount;
        // Roll state: PoolAniState is the place being settled, counted from the units.
        // PoolAniDigit is the next digit to flash. Setting PoolAniTime to 0 lets the first flash
        // come on the next tick.
        e.g_PoolAniTime = 0;
        e.g_PoolAniState = 0;
        e.g_PoolAniDigit = 0;
        e.g_bPoolAni = true;
        return;
    }
    e.g_bPoolAni = false;
    e.g_PrizePool = amount;
    RefreshPrizePool(c);
}

void SetOwnPrize(app::Client& c, double amount, const std::string& jade, bool jadeWon) {
    auto& e = c.economy;
    // An amount below 1000 counts as no prize: 999 becomes 0, while 1000 is kept.
    e.g_MyPrize = amount < 1000 ? 0 : amount;
    e.g_JadeAmount = jade;
    if (jadeWon)
        ShowJadePrize(c);
    if (e.g_MyPrize > 0)
        e.g_bJadePrize = true;
    else
        e.g_bPoolAni = false;
}

void RefreshPrizePool(app::Client& c) {
    auto& e = c.economy;
    auto& places = c.MainForm().Lb_prize;
    const std::string s = placesText(e.g_PrizePool, kPoolPlaces);
    const int n = static_cast<int>(s.size());
    if (!e.g_bPoolAni) {
        for (int i = 0; i < kPoolPlaces; ++i) {
            places[i].Caption = "";
            places[i].Visible = false;
        }
        // Right-aligned: for "4567", places 11, 10, 9 and 8 show '7', '6', '5' and '4', and the
        // rest stay hidden.
        for (int k = 0; k < n; ++k) showPlace(places[kPoolPlaces - 1 - k], s[n - 1 - k]);
        return;
    }
    if (e.g_PoolAniState == 0) {
        // While the units place is rolling, places 0..9 are blanked on every tick; places 10 and
        // 11 keep what they showed.
        for (int i = 0; i < kPoolPlaces - 2; ++i) {
            places[i].Caption = "";
            places[i].Visible = false;
        }
    }
    if (e.g_PoolAniState >= n) {
        e.g_bPoolAni = false;
        return;
    }
    const int d = e.g_PoolAniState;
    // Once digits 0..9 have flashed, place d gets its real character and the next place to the
    // left starts rolling.
    if (e.g_PoolAniDigit >= 10) {
        showPlace(places[kPoolPlaces - 1 - d], s[n - 1 - d]);
        e.g_PoolAniState = static_cast<std::int16_t>(d + 1);
        e.g_PoolAniDigit = 0;
        return;
    }
    const std::int64_t now = c.runtime().nowMs();
    // Digits 0..4 wait more than 200 ms and 5..9 more than 100 ms, so each place takes over 1500
    // ms to settle.
    const std::int64_t wait = e.g_PoolAniDigit <= 4 ? 200 : 100;
    if (now - e.g_PoolAniTime <= wait)
        return;
    const char digit = static_cast<char>('0' + e.g_PoolAniDigit);
    // Every unsettled place from d leftwards flashes the same digit; settled places to the right
    // keep their real characters.
    for (int k = d; k < n; ++k) showPlace(places[kPoolPlaces - 1 - k], digit);
    ++e.g_PoolAniDigit;
    e.g_PoolAniTime = now;
}

void RefreshMyPrize(app::Client& c) {
    auto& e = c.economy;
    auto& f = c.MainForm();
    if (!e.g_bJadePrize) {
        e.g_bMyPrizeAni = false;
        return;
    }
    // Without the frame sheet or 11 digit sheets, the animation is dropped while g_bJadePrize
    // stays set.
    if (!f.APNG_prize || f.APNG_prizenum.size() < kPrizePlaces) {
        e.g_bMyPrizeAni = false;
        return;
    }
    const std::string s = placesText(e.g_MyPrize, kPrizePlaces);
    const int n = static_cast<int>(s.size());
    auto place = [&](int i) -> media::SpriteSheet& {
        return *f.APNG_prizenum[static_cast<std::size_t>(kPrizePlaces - 1 - i)];
    };
    const std::int64_t now = c.runtime().nowMs();
    // States run 0 → 1 → 5 → 10 → 11. After more than 1000 ms and then more than 2000 ms, the
    // digits stop on the prize, and more than 5000 ms later everything hides.
    switch (e.g_MyPrizeAniState) {
        case 0: {
            media::SpriteSheet& frame = *f.APNG_prize;
            if (!frame.surface().Visible) {
                frame.surface().Visible = true;
                f.Pic1.bringToFront(frame.surface());
                frame.Start(-1, 200);
            }
            for (int i = 0; i < n; ++i) {
                media::SpriteSheet& d = place(i);
                if (!d.surface().Visible) {
                    // A sheet being shown for the first time is paused on frame 9 times
                    // c.svc.random.next(), truncated to an integer, before it starts.
                    d.Pause(static_cast<std::int32_t>(9 * c.svc.random.next()));
                    d.surface().Visible = true;
                    f.Pic1.bringToFront(d.surface());
                }
                d.Start(-1, 100);
            }
            e.g_MyPrizeAniState = 1;
            e.g_MyPrizeAniTime = now;
            break;
        }
        case 1:
            if (now - e.g_MyPrizeAniTime > 1000) {
                for (int i = 0; i < n; ++i) place(i).Start(-1, 50);
                e.g_MyPrizeAniState = 5;
                e.g_MyPrizeAniTime = now;
            }
            break;
        case 5:
            if (now - e.g_MyPrizeAniTime > 2000) {
                e.g_MyPrizeAniState = 10;
                e.g_MyPrizeAniTime = now;
            }
            break;
        case 10:
            for (int i = 0; i < n; ++i)
                place(i).Pause(digitOf(s[static_cast<std::size_t>(n - 1 - i)]));
            e.g_MyPrizeAniTime = now;
            e.g_MyPrizeAniState = 11;
            break;
        // Also catches state 11 and any other value.
        default:
            if (now - e.g_MyPrizeAniTime <= 5000)
                break;
            // Hides all the digit sheets, not only the n that were used.
            for (auto& d : f.APNG_prizenum) {
                d->Pause();
                d->surface().Visible = false;
            }
            f.APNG_prize->Pause();
            f.APNG_prize->surface().Visible = false;
            e.g_bMyPrizeAni = false;
            e.g_bJadePrize = false;
            // A score board held back by the hand result is centred over the table and shown only
            // now that the prize is over.
            if (e.g_bJadeTimer) {
                // The board is the result's window: only its place and size are touched here.
                auto& board = c.Score();
                const auto place = foundations::CentredOverTable(c, board.Width, board.Height);
                board.Left = place.left;
                board.Top = place.top;
                board.Show();
                e.g_bJadeTimer = false;
            }
            break;
    }
}

void Send95(app::Client& c) {
    foundations::FrameBuilder b;
    // The frame carries only command 95 and goes out through matches::SendMatchCmd.
    b.command(95);
    matches::SendMatchCmd(c, b.frame());
}

}  // namespace economy
