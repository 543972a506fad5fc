// The phase countdowns on the virtual clock: one shared second for the declaring, kitty and
// turn countdowns, N - 1 down to 0 in green then red, the turn's warning sound, and what each
// does for the player when it runs out. They run through the main timer resting between beats,
// as the program runs it; the two rest tests at the end compare it with every tick kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cards/card.h"
#include "cards/countdown_rules.h"
#include "cards/declaring.h"
#include "foundations/pictures.h"
#include "media/sound.h"
#include "protocol/rings.h"
#include "result/result.h"
#include "rules/card.h"
#include "rules/sort.h"
#include "support/pictures.h"
#include "support/test_client.h"
#include "table/main_window.h"
#include "ui/timer.h"

namespace {

using foundations::Frame;
using Flag = bool cards::Countdowns::*;

constexpr auto gif = fakes::gifHeader;
constexpr int kTickMs = 50;
constexpr std::uint8_t kOwnSeat = 2;
const ui::Color kGreen = ui::rgb(0, 255, 0);
const ui::Color kRed = ui::rgb(255, 0, 0);

struct Shown {
    std::string seconds;
    ui::Color colour;
    std::int64_t atMs;  // since the run began
    bool operator==(const Shown&) const = default;
};

struct CountdownTable : RestingClient {
    std::vector<Frame> cardFrames;  // what the card core sent: passes, plays, the kitty
    std::int64_t t0 = 0;
    int mainTicks = 0;  // the main timer's ticks

    explicit CountdownTable(double secondsOfDay = 12 * 3600.0)
        : RestingClient(std::int64_t{1'000'000}, secondsOfDay) {
        for (int n = 3; n <= 63; ++n) resources.add("GIF", n, gif(92, 122));
        for (int n = 898; n <= 909; ++n) resources.add("GIF", n, gif(29, 26));
        for (int n = 150; n <= 169; ++n) resources.add("GIF", n, gif(60, 30));
        client.foundations.g_ScaleX = client.foundations.g_ScaleY = 1.0;
        foundations::InitPicIds(client);
        table::LayoutSeatControls(client);
        table::LayoutPlayControls(client);
        table::ResetTable(client);
        media::InitSoundFiles(client);
        client.MainForm().Width = 1024;
        client.cards.custom[0].seat = kOwnSeat;
        client.protocol.link.g_bInRoom = true;
        client.cards.hooks.SendCommand = [this](Frame& f) { cardFrames.push_back(f); };
        // Connected to the server, the main timer running on its 50 ms beat.
        socket.state = platform::SocketState::Connected;
        auto& timer = f().TimerBong;
        timer.onTimer = [this, tick = timer.onTimer] {
            ++mainTicks;
            tick();
        };
        timer.setEnabled(true);
    }

    cards::Countdowns& cd() { return client.cards.countdown; }
    table::MainForm& f() { return client.MainForm(); }

    // A countdown started as its command starts it: the flag, the seconds, the label shown.
    void start(Flag flag, int seconds) {
        cd().*flag = true;
        cd().g_CountSeconds = static_cast<std::int16_t>(seconds);
        f().Number.Caption = std::to_string(seconds);
        f().Number.ForeColor = kGreen;
        f().Number.Visible = true;
        f().Time_Img.Visible = true;
    }
    // The hand's result shown as the main timer's tick shows it: the timer is off for the
    // length of its tick, the result's pauses included, and on again after it.
    void showResultInATick() {
        f().TimerBong.setEnabled(false);
        result::ShowRoundScore(client, result::HandResult{});
        f().TimerBong.setEnabled(true);
    }
    // One beat of the main timer: a tick, unless it rests.
    void tick() { rt.advance(kTickMs); }
    // Ticks for `ms`, noting every change of the seconds shown; `before` runs before each tick.
    std::vector<Shown> run(int ms, const std::function<void()>& before = {}) {
        std::vector<Shown> out;
        t0 = rt.nowMs();
        std::string last = f().Number.Caption;
        for (int elapsed = 0; elapsed < ms; elapsed += kTickMs) {
            if (before)
                before();
            tick();
            if (f().Number.Caption.get() != last) {
                last = f().Number.Caption;
                out.push_back({last, f().Number.ForeColor, rt.nowMs() - t0});
            }
        }
        return out;
    }
    // Ticks until the flag is cleared (at most `ms`); the time it took.
    std::int64_t runUntilCleared(Flag flag, int ms) {
        const auto start = rt.nowMs();
        for (int elapsed = 0; elapsed < ms && cd().*flag; elapsed += kTickMs) tick();
        return rt.nowMs() - start;
    }
    // The frames sent to the server, then those still queued for it.
    std::vector<Frame> queued() {
        auto& p = client.protocol;
        std::vector<Frame> out;
        for (const auto& chunk : socket.sent) {
            Frame fr{};
            std::copy_n(chunk.begin(), std::min(chunk.size(), fr.size()), fr.begin());
            out.push_back(fr);
        }
        for (std::int32_t at = p.ring.g_SendRead; at + 272 <= p.ring.g_SendWrite; at += 272) {
            Frame fr{};
            std::copy_n(p.SendRing.begin() + at, 272, fr.begin());
            out.push_back(fr);
        }
        return out;
    }
    // How often the props double received `call`.
    int plugInCalled(const std::string& call) {
        return static_cast<int>(std::count(plugInCalls().begin(), plugInCalls().end(), call));
    }
    // Whether the saved stake was applied to the stake box since markStakeBox().
    void markStakeBox() { f().Txt_chip.Text = "untouched"; }
    bool stakeApplied() { return f().Txt_chip.Text.get() != "untouched"; }
    void showDeclareButtons() {
        for (int i = 0; i <= 5; ++i) {
            f().jiaozhu[i].Visible = true;
            f().jiaozhu[i].Enabled = true;
            client.cards.JiaoZhuState[i] = 1;
            client.cards.JiaoZhuUsed[i] = 1;
        }
    }
    // The own hand: slot i on image i, resting and shown.
    void hold(const std::vector<rules::CardValue>& cards) {
        auto& own = client.cards.custom[0];
        own.sum = static_cast<std::int16_t>(cards.size());
        for (std::size_t i = 0; i < cards.size(); ++i) {
            own.card[i].value = cards[i];
            own.card[i].ind = static_cast<std::int16_t>(i);
            auto& img = f().cardImage0[static_cast<int>(i)];
            img.Top = client.cards.g_CardTop;
            img.Visible = true;
        }
    }
    bool raised(int slot) {
        const auto& own = client.cards.custom[0];
        return f().cardImage0[own.card[slot].ind].Top < client.cards.g_CardTop;
    }
};

std::vector<Shown> countingDown(int from, std::int64_t firstAt) {
    std::vector<Shown> out;
    for (int s = from - 1; s >= 0; --s)
        out.push_back({std::to_string(s), s > 5 ? kGreen : kRed, firstAt + (from - 1 - s) * 1000});
    return out;
}

// Distinct cards: face, suit, server index.
std::vector<rules::CardValue> cardsOf(std::initializer_list<std::array<int, 3>> list) {
    std::vector<rules::CardValue> out;
    for (auto c : list) out.push_back(rules::makeCard(c[0], c[1], c[2]));
    return out;
}

// --- Counting --------------------------------------------------------------------------------

TEST(CountdownRules, SecondsColoursWarningsAndTheRunOutLimit) {
    struct Passed {
        double now, last;
        bool passed;
    } passedRows[] = {
        {43200.05, 43199.05, true}, {43200.0, 43199.5, false},
        {43201.7, 43199.5, true},   {0.05, 86399.05, true},  // past midnight
        {5.0, 5.0, false},
    };
    for (auto r : passedRows) {
        EXPECT_EQ(cards::SecondHasPassed(r.now, r.last), r.passed) << r.now << " " << r.last;
        // The next counted second: now when one has passed, else a second after the last one,
        // or midnight.
        const double next = cards::NextSecondAt(r.now, r.last);
        EXPECT_EQ(next == r.now, r.passed);
        EXPECT_TRUE(cards::SecondHasPassed(next + 1e-7, r.last) || next == 86'400.0);
    }
    EXPECT_DOUBLE_EQ(cards::NextSecondAt(86'399.5, 86'399.2), 86'400.0);
    // The ready countdown's clock in single precision.
    EXPECT_TRUE(cards::SecondHasPassed(43200.05f, 43199.05f));
    EXPECT_FALSE(cards::SecondHasPassed(43200.0f, 43199.5f));

    struct Shown {
        int seconds;
        bool red, warns;
    } shownRows[] = {
        {30, false, false}, {6, false, false}, {5, true, true}, {1, true, true}, {0, true, true}};
    for (auto r : shownRows) {
        EXPECT_EQ(cards::CountdownColor(r.seconds), r.red ? kRed : kGreen) << r.seconds;
        EXPECT_EQ(cards::IsWarningSecond(r.seconds), r.warns) << r.seconds;
    }

    struct Limit {
        int timeouts, limit;
        bool reached;
    } limitRows[] = {{1, 2, false}, {2, 2, true}, {3, 2, true}, {5, 0, false}, {0, -1, false}};
    for (auto r : limitRows)
        EXPECT_EQ(cards::TimeoutsReachLimit(r.timeouts, r.limit), r.reached)
            << r.timeouts << " " << r.limit;
}

TEST(Countdowns, EachCountsDownFromNMinusOneToZeroOnceASecondGreenThenRed) {
    const std::pair<const char*, Flag> rows[] = {
        {"declaring", &cards::Countdowns::g_bDeclareCountdown},
        {"waiting for a counter-declaration", &cards::Countdowns::g_bDeclareWaitCountdown},
        {"counter-declaring", &cards::Countdowns::g_bFanCountdown},
        {"kitty", &cards::Countdowns::g_bKittyCountdown},
        {"turn", &cards::Countdowns::g_bTurnCountdown},
        {"ready", &cards::Countdowns::g_bReadyCountdown},
    };
    for (const auto& [name, flag] : rows) {
        CountdownTable t;
        t.start(flag, 10);
        const auto shown = t.run(10'000);
        // The first second is counted on the first tick, the others a second apart.
        EXPECT_EQ(shown, countingDown(10, kTickMs)) << name;
        EXPECT_TRUE(t.cd().*flag) << name;
        // Between the seconds the main timer rested: far fewer ticks than beats.
        EXPECT_LT(t.mainTicks * 4, 10'000 / kTickMs) << name;
        // It runs out one second after showing 0, on the next tick.
        t.tick();
        // The turn's flag stays until a command changes it.
        EXPECT_EQ(t.cd().*flag, name == std::string("turn")) << name;
        EXPECT_FALSE(t.f().Number.Visible) << name;
        EXPECT_FALSE(t.f().Time_Img.Visible) << name;
    }
}

TEST(Countdowns, OnlyTheFirstRunningCountdownTakesTheSecond) {
    CountdownTable t;
    t.showDeclareButtons();
    t.start(&cards::Countdowns::g_bDeclareCountdown, 3);
    t.cd().g_bFanCountdown = true;
    t.cd().g_bKittyCountdown = true;
    t.cd().g_bTurnCountdown = true;
    std::vector<int> seconds;
    for (int s = 0; s < 3; ++s) {
        t.run(1000);
        seconds.push_back(t.cd().g_CountSeconds);
    }
    EXPECT_EQ(seconds, (std::vector<int>{2, 1, 0}));
    // The declaring countdown runs out first and passes; the next one in the order then finds
    // the shared seconds at 0 and runs out a second later.
    t.run(1000);
    EXPECT_FALSE(t.cd().g_bDeclareCountdown);
    EXPECT_TRUE(t.cd().g_bFanCountdown);
    EXPECT_EQ(t.cardFrames.size(), 1u);
    t.run(1000);
    EXPECT_FALSE(t.cd().g_bFanCountdown);
    EXPECT_TRUE(t.cd().g_bKittyCountdown);
    t.run(1000);
    EXPECT_FALSE(t.cd().g_bKittyCountdown);
}

TEST(Countdowns, NothingCountsOrRunsOutOutsideTheRoom) {
    CountdownTable t;
    t.client.protocol.link.g_bInRoom = false;
    t.start(&cards::Countdowns::g_bDeclareCountdown, 2);
    t.cd().g_bReadyCountdown = true;
    EXPECT_TRUE(t.run(5000).empty());
    EXPECT_EQ(t.cd().g_CountSeconds, 2);
    EXPECT_TRUE(t.cd().g_bDeclareCountdown);
    EXPECT_TRUE(t.cd().g_bReadyCountdown);
    EXPECT_TRUE(t.cardFrames.empty());
    EXPECT_TRUE(t.queued().empty());
}

TEST(Countdowns, PastMidnightASecondStillPasses) {
    CountdownTable t(86'399.0);
    t.start(&cards::Countdowns::g_bKittyCountdown, 5);
    const auto shown = t.run(3000);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0].seconds, "4");
    EXPECT_EQ(shown[1].seconds, "3");  // the clock went from 86399.05 to 0.05
    EXPECT_LE(shown[1].atMs - shown[0].atMs, 1000);
    EXPECT_EQ(shown[2].seconds, "2");
}

TEST(Countdowns, TheTurnWarnsFromFiveDownWhileSoundIsOn) {
    for (bool sound : {true, false}) {
        CountdownTable t;
        media::InitDirectSound(t.client);
        t.start(&cards::Countdowns::g_bTurnCountdown, 8);
        const auto shown = t.run(8000, [&] { t.client.media.g_bSound = sound; });
        EXPECT_EQ(shown, countingDown(8, kTickMs)) << sound;
        // The warning at 5, 4, .., 0, each at full volume.
        const std::vector<std::string> expectedFiles(sound ? 6 : 0, t.client.media.SoundPath[6]);
        EXPECT_EQ(t.audio.loaded(0), expectedFiles) << sound;
        EXPECT_EQ(t.audio.volumes(0), std::vector<int>(sound ? 6 : 0, 0)) << sound;
        EXPECT_NE(t.client.media.SoundPath[6].find("tishi.wav"), std::string::npos);
    }
}

// --- Declaring ----------------------------------------------------------------------------

TEST(Countdowns, DeclaringRunsOutClosingTheButtonsAndPassingWhereItMay) {
    struct Row {
        const char* name;
        Flag flag;
        bool closed;  // declaring was closed meanwhile
        bool passes;
    };
    const Row rows[] = {
        {"declaring", &cards::Countdowns::g_bDeclareCountdown, false, true},
        {"declaring, closed", &cards::Countdowns::g_bDeclareCountdown, true, false},
        {"counter-declaring", &cards::Countdowns::g_bFanCountdown, false, true},
        {"counter-declaring, closed", &cards::Countdowns::g_bFanCountdown, true, false},
        {"another seat's counter-declaring", &cards::Countdowns::g_bDeclareWaitCountdown, false,
         false},
    };
    for (const Row& row : rows) {
        CountdownTable t;
        t.showDeclareButtons();
        t.client.cards.g_bDeclareClosed = row.closed;
        t.client.cards.g_bClickJiaoZhu = true;
        t.start(row.flag, 1);
        t.cd().g_DeclareTicks = 7;
        EXPECT_EQ(t.runUntilCleared(row.flag, 5000), 1000 + kTickMs) << row.name;
        for (int i = 0; i <= 5; ++i) {
            EXPECT_FALSE(t.f().jiaozhu[i].Visible) << row.name << i;
            EXPECT_FALSE(t.f().jiaozhu[i].Enabled) << row.name << i;
            EXPECT_EQ(t.f().jiaozhu[i].pictureNumber(), 908 - 2 * i) << row.name << i;
            EXPECT_EQ(t.client.cards.JiaoZhuState[i], 0) << row.name << i;
            EXPECT_EQ(t.client.cards.JiaoZhuUsed[i], 0) << row.name << i;
        }
        EXPECT_FALSE(t.f().Time_Img.Visible) << row.name;
        EXPECT_EQ(t.cd().g_DeclareTicks, 0) << row.name;
        ASSERT_EQ(t.cardFrames.size(), row.passes ? 1u : 0u) << row.name;
        if (row.passes) {
            EXPECT_EQ(t.cardFrames[0][3], 10) << row.name;
            EXPECT_EQ(t.cardFrames[0][6], kOwnSeat) << row.name;
            EXPECT_EQ(t.cardFrames[0][8], 0) << row.name;  // a pass declares no card
        }
    }
}

// --- The kitty ----------------------------------------------------------------------------

std::vector<rules::CardValue> thirtyThree() {
    std::vector<rules::CardValue> cards;
    int index = 1;
    for (int suit : {8, 4, 2, 1})
        for (int face = 14; face >= 7 && cards.size() < 33; --face)
            cards.push_back(rules::makeCard(face, suit, index++));
    cards.push_back(rules::makeCard(3, 1, index++));
    return rules::sortbyval({2, 0}, rules::sortbyhs({2, 0}, cards));
}

TEST(Countdowns, TheKittyRunsOutBuryingTheLastEightOfTheBankersHand) {
    for (int held : {33, 30}) {
        CountdownTable t;
        auto cards = thirtyThree();
        cards.resize(static_cast<std::size_t>(held));
        t.hold(cards);
        auto& st = t.client.cards;
        st.g_ZhuPaiMian = 2;
        st.g_bAutoBury = st.g_bKittyCover = true;
        // The player had raised two cards that are not among the last eight.
        t.f().cardImage0[0].Top = st.g_CardTop - 24;
        t.f().cardImage0[5].Top = st.g_CardTop - 24;
        t.start(&cards::Countdowns::g_bKittyCountdown, 2);
        t.runUntilCleared(&cards::Countdowns::g_bKittyCountdown, 5000);

        ASSERT_EQ(t.cardFrames.size(), 1u) << held;
        const Frame& bury = t.cardFrames[0];
        EXPECT_EQ(bury[3], 4) << held;
        EXPECT_EQ(bury[6], kOwnSeat) << held;
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(bury[16 + k],
                      rules::serverIndex(cards[static_cast<std::size_t>(held - 8 + k)]))
                << held << " " << k;
        EXPECT_EQ(st.custom[0].sum, held - 8) << held;
        for (int i = 0; i < held - 8; ++i) EXPECT_FALSE(t.raised(i)) << held << " " << i;
        EXPECT_FALSE(st.g_bKittyCover) << held;
        EXPECT_FALSE(t.f().Time_Img.Visible) << held;
        EXPECT_FALSE(t.f().Number.Visible) << held;
    }
}

TEST(Countdowns, TheKittyRunsOutForAnotherSeatOrAfterBuryingOnlyHidingTheClock) {
    for (bool banker : {false, true}) {
        CountdownTable t;
        auto cards = thirtyThree();
        cards.resize(25);
        t.hold(cards);
        auto& st = t.client.cards;
        st.g_bAutoBury = banker;  // the banker has buried already: nothing left to cover
        st.g_bKittyCover = false;
        t.start(&cards::Countdowns::g_bKittyCountdown, 1);
        t.runUntilCleared(&cards::Countdowns::g_bKittyCountdown, 5000);
        EXPECT_TRUE(t.cardFrames.empty()) << banker;
        EXPECT_EQ(st.custom[0].sum, 25) << banker;
        for (int i = 0; i < 25; ++i) EXPECT_FALSE(t.raised(i)) << banker << " " << i;
        EXPECT_FALSE(t.f().Time_Img.Visible) << banker;
    }
}

// --- The turn -----------------------------------------------------------------------------

// A lead: the hint proposes the last card, D3 (server index 14).
struct TurnTable : CountdownTable {
    TurnTable() {
        auto& st = client.cards;
        st.g_ZhuPaiMian = 7;
        st.g_zhuhuase = 8;
        hold(cardsOf({{14, 8, 10}, {13, 4, 11}, {9, 2, 12}, {4, 1, 13}, {3, 1, 14}}));
        st.g_bMyTurn = st.g_bMyTurnCanPlay = st.g_bCanPlay = st.g_bILead = true;
        st.g_bPlayed = false;
        for (int b = 0; b <= 1; ++b) {
            f().Operation[b].Visible = true;
            f().Operation[b].Enabled = true;
        }
        f().lblTishi[1].Visible = true;
        client.protocol.login.g_TimeoutLimit = 2;
        // The turn came with its check byte.
        client.protocol.link.optcheck = 0x5a;
    }
};

TEST(Countdowns, AnOwnTurnRunsOutPlayingTheHintAndCountingTheRunOut) {
    struct Row {
        const char* name;
        int timeoutsBefore;
        bool f1;
        int timeoutsAfter;
        bool pressesF1;
    };
    const Row rows[] = {
        {"first run-out", 0, false, 1, false},
        {"second run-out in a row", 1, false, 2, true},
        {"automatic mode", 1, true, 1, false},
    };
    for (const Row& row : rows) {
        TurnTable t;
        t.client.table.g_TimeoutCount = static_cast<std::int16_t>(row.timeoutsBefore);
        t.client.table.F1_flag = row.f1;
        t.f().cardImage0[1].Top = t.client.cards.g_CardTop - 24;  // the player's own choice
        t.start(&cards::Countdowns::g_bTurnCountdown, 2);
        t.run(2000 + kTickMs);
        EXPECT_EQ(t.client.table.g_TimeoutCount, row.timeoutsAfter) << row.name;
        // F1, the boss key, shortens every later turn to a second.
        EXPECT_EQ(t.client.protocol.login.g_MinTurnSeconds == 1, row.pressesF1) << row.name;
        ASSERT_EQ(t.cardFrames.size(), 1u) << row.name;
        const Frame& play = t.cardFrames[0];
        EXPECT_EQ(play[3], 7) << row.name;
        EXPECT_EQ(play[15], 2) << row.name;  // a lead
        EXPECT_EQ(play[17], 1) << row.name;
        EXPECT_EQ(play[22], 14) << row.name;  // D3, the hint's card
        const auto& st = t.client.cards;
        EXPECT_EQ(st.custom[0].sum, 4) << row.name;
        EXPECT_TRUE(st.g_bPlayed) << row.name;
        EXPECT_FALSE(st.g_bMyTurn) << row.name;
        EXPECT_FALSE(st.g_bPlayOK) << row.name;
        for (int b = 0; b <= 1; ++b) {
            EXPECT_FALSE(t.f().Operation[b].Visible) << row.name;
            EXPECT_FALSE(t.f().Operation[b].Enabled) << row.name;
        }
        EXPECT_FALSE(t.f().lblTishi[1].Visible) << row.name;
        EXPECT_FALSE(t.f().Time_Img.Visible) << row.name;
        EXPECT_FALSE(t.f().Number.Visible) << row.name;
        EXPECT_TRUE(t.cd().g_bTurnCountdown) << row.name;

        // Until a command changes it, the run-out repeats each second and only hides again.
        t.f().Number.Visible = true;
        t.run(1000);
        EXPECT_FALSE(t.f().Number.Visible) << row.name;
        EXPECT_EQ(t.cardFrames.size(), 1u) << row.name;
        EXPECT_EQ(t.client.table.g_TimeoutCount, row.timeoutsAfter) << row.name;
    }
}

TEST(Countdowns, AnotherSeatsTurnRunsOutOnlyHidingTheButtonsAndTheClock) {
    TurnTable t;
    t.client.cards.g_bMyTurn = false;
    t.start(&cards::Countdowns::g_bTurnCountdown, 1);
    t.run(1000 + kTickMs);
    EXPECT_TRUE(t.cardFrames.empty());
    EXPECT_EQ(t.client.cards.custom[0].sum, 5);
    EXPECT_EQ(t.client.table.g_TimeoutCount, 0);
    EXPECT_FALSE(t.f().Operation[0].Visible);
    EXPECT_FALSE(t.f().Operation[1].Visible);
    EXPECT_FALSE(t.f().lblTishi[1].Visible);
    EXPECT_FALSE(t.f().Time_Img.Visible);
    EXPECT_FALSE(t.f().Number.Visible);
}

TEST(Countdowns, AfterAnotherSeatsLastCardsTheOwnTurnPlaysAtOnce) {
    TurnTable t;
    t.client.cards.g_bLastCards = true;
    t.start(&cards::Countdowns::g_bTurnCountdown, 10);
    t.tick();
    ASSERT_EQ(t.cardFrames.size(), 1u);
    EXPECT_EQ(t.cardFrames[0][22], 14);
    EXPECT_EQ(t.cd().g_CountSeconds, 10);  // this second is not counted
    EXPECT_EQ(t.client.table.g_TimeoutCount, 0);
    EXPECT_TRUE(t.client.cards.g_bPlayed);
    EXPECT_FALSE(t.client.cards.g_bMyTurn);
}

TEST(Countdowns, AnOwnTurnWithoutACheckByteStopsTheCountdownLeftFromTheSeatBefore) {
    TurnTable t;
    // The seat before had 3 seconds left when the turn passed to the own seat with check byte 0.
    t.client.protocol.link.optcheck = 0;
    t.start(&cards::Countdowns::g_bTurnCountdown, 3);
    t.client.table.g_TimeoutCount = 1;
    EXPECT_TRUE(t.run(6000).empty());
    EXPECT_FALSE(t.cd().g_bTurnCountdown);
    EXPECT_EQ(t.cd().g_CountSeconds, 3);
    EXPECT_TRUE(t.cardFrames.empty());
    EXPECT_EQ(t.client.cards.custom[0].sum, 5);
    EXPECT_TRUE(t.client.cards.g_bMyTurn);
    EXPECT_EQ(t.client.table.g_TimeoutCount, 1);
    EXPECT_EQ(t.client.protocol.login.g_MinTurnSeconds, 0) << "no boss key";

    // Not even another seat's last cards make it play.
    TurnTable last;
    last.client.protocol.link.optcheck = 0;
    last.client.cards.g_bLastCards = true;
    last.start(&cards::Countdowns::g_bTurnCountdown, 10);
    last.run(2000);
    EXPECT_TRUE(last.cardFrames.empty());
    EXPECT_FALSE(last.cd().g_bTurnCountdown);
}

// --- Getting ready ------------------------------------------------------------------------

TEST(Countdowns, TheHandResultStartsTheReadyCountdown) {
    struct Row {
        const char* name;
        bool spectator, bossKey, exitPending;
        bool runs;
        int seconds;
    };
    const Row rows[] = {
        {"player", false, false, false, true, 15},
        {"boss key", false, true, false, true, 1},
        {"spectator", true, false, false, false, 0},
        {"plug-in to shut down", false, false, true, true, 15},
    };
    for (const Row& row : rows) {
        CountdownTable t;
        t.client.table.g_bSpectator = row.spectator;
        t.client.table.g_bBossKey = row.bossKey;
        t.client.economy.g_bPropExitPending = row.exitPending;
        // A leave waits for the plug-in only while it is loaded.
        t.loadPlugIn(row.exitPending ? 1 : 0);
        t.client.result.g_bResultShowing = true;
        t.client.cards.g_DealCount = 25;
        t.cd().g_ReadyTicks = 9;
        t.client.table.g_bReady = true;
        result::ShowRoundScore(t.client, result::HandResult{});
        EXPECT_EQ(t.cd().g_bReadyCountdown, row.runs) << row.name;
        if (row.runs) {
            EXPECT_EQ(t.cd().g_CountSeconds, row.seconds) << row.name;
            EXPECT_EQ(t.cd().g_ReadyTicks, 0) << row.name;
        }
        // The next hand's table is still to be cleared, once.
        EXPECT_FALSE(t.client.table.g_bReady) << row.name;
        EXPECT_EQ(t.client.cards.g_DealCount, 0) << row.name;
        EXPECT_FALSE(t.client.result.g_bResultShowing) << row.name;
        EXPECT_EQ(t.plugInCalled("InitExit 0"), row.exitPending ? 1 : 0) << row.name;
        EXPECT_EQ(t.client.economy.g_PropResultState, row.exitPending ? 0 : 2) << row.name;
    }
}

constexpr const char* kContinuePrompt = "请点击【继续】按钮继续游戏！";

TEST(Countdowns, ReadyRunsOutResettingTheTableOnceApplyingTheStakeAndSendingReady) {
    struct Row {
        const char* name;
        bool ready;         // the table was already cleared for the next hand
        bool stakeApplied;  // a change of cigarettes applied the stake already
    };
    const Row rows[] = {
        {"not yet ready", false, false},
        {"ready already", true, false},
        {"stake already applied", false, true},
    };
    for (const Row& row : rows) {
        CountdownTable t;
        t.client.economy.g_bStakeApplied = row.stakeApplied;
        t.client.cards.g_PointTotal = 35;  // cleared by a table reset
        t.client.cards.custom[0].sum = 25;
        t.client.table.AnNiuState[2] = 0;
        t.markStakeBox();
        t.showResultInATick();
        // The result shows the prompt beside the button's continue picture; the picture is
        // taken off here to see what the countdown itself shows.
        EXPECT_EQ(t.f().Sysmsg[0].items(), std::vector<std::string>{kContinuePrompt}) << row.name;
        EXPECT_EQ(t.f().AnNiu[2].pictureNumber(), 156) << row.name;
        t.f().AnNiu[2].setPicture({});
        // Meanwhile the three others' ready marks may have cleared the table already.
        t.client.table.g_bReady = row.ready;
        EXPECT_EQ(t.run(15'000), countingDown(15, kTickMs)) << row.name;
        EXPECT_TRUE(t.queued().empty()) << row.name;
        // One second after showing 0.
        EXPECT_EQ(t.runUntilCleared(&cards::Countdowns::g_bReadyCountdown, 2000), kTickMs)
            << row.name;

        const bool resets = !row.ready;
        EXPECT_EQ(t.client.cards.g_PointTotal, resets ? 0 : 35) << row.name;
        EXPECT_EQ(t.client.cards.custom[0].sum, resets ? 0 : 25) << row.name;
        EXPECT_EQ(t.client.cards.g_bDealAbort, resets) << row.name;
        EXPECT_EQ(t.f().AnNiu[2].pictureNumber() == 156, resets) << row.name;
        EXPECT_EQ(t.client.table.AnNiuState[2] == 1, resets) << row.name;
        EXPECT_TRUE(t.client.table.g_bReady) << row.name;
        EXPECT_TRUE(t.f().Sysmsg[0].items().empty()) << "the prompt goes with the ready";
        EXPECT_EQ(t.stakeApplied(), !row.stakeApplied) << row.name;
        EXPECT_FALSE(t.client.economy.g_bStakeApplied) << row.name;
        const auto sent = t.queued();
        ASSERT_EQ(sent.size(), 1u) << row.name;
        Frame expected{};
        expected[3] = 16;
        expected[6] = kOwnSeat;
        expected[15] = 1;
        EXPECT_EQ(sent[0], expected) << row.name;
        EXPECT_FALSE(t.f().Number.Visible) << row.name;
        EXPECT_FALSE(t.f().Time_Img.Visible) << row.name;
    }
}

TEST(Countdowns, ReadyRunningOutStartsTheSeatChangeOffer) {
    CountdownTable t;
    auto& tb = t.client.table;
    tb.g_bShuffleOffer = tb.g_bShuffleAni = true;
    tb.ShuffleText = {"洗牌中", "洗牌中.", "洗牌中..", "洗牌中..."};
    t.start(&cards::Countdowns::g_bReadyCountdown, 1);
    t.runUntilCleared(&cards::Countdowns::g_bReadyCountdown, 3000);
    auto& f = t.f();
    EXPECT_TRUE(f.ImgShuffle.Visible);
    EXPECT_TRUE(f.LblShuffle.Visible);
    EXPECT_EQ(f.LblShuffle.Caption.get(), "洗牌中");
    EXPECT_TRUE(f.TimerShuffle.Enabled());
    EXPECT_EQ(f.TimerShuffle.Interval(), 300);
    EXPECT_TRUE(f.WebBrowser2.Visible);
    EXPECT_EQ(tb.g_ShuffleIndex, 0);
    EXPECT_FALSE(tb.g_bShuffleOffer);
}

// Counts the ticks of `timer` into `ticks`, which must outlive the timer's use.
void countTicks(ui::Timer& timer, int& ticks) {
    auto tick = timer.onTimer;
    timer.onTimer = [&ticks, tick] {
        ++ticks;
        tick();
    };
}

}  // namespace

// Through the main timer: between counted seconds it rests, and it still counts each second on
// the beat it did when it ticked all along, in green then red, for the shared gate and the
// ready countdown's own.
TEST(CountdownRest, TheMainTimerRestsBetweenSecondsAndCountsOnTheSameBeats) {
    struct Run {
        std::vector<Shown> shown;
        int ticks = 0;
    };
    auto runWith = [](Flag flag, bool rest) {
        CountdownTable t;
        Run out;
        ui::Timer& timer = t.f().TimerBong;
        t.rt.setTimersRest(rest);
        countTicks(timer, out.ticks);
        t.start(flag, 4);
        const double now = t.rt.secondsSinceMidnight() - 0.013;
        t.cd().LastCountTime = now;
        t.cd().LastReadyTime = static_cast<float>(now);
        timer.setEnabled(true);
        std::string last = t.f().Number.Caption;
        for (int ms = 0; ms < 4'500; ms += 10) {
            t.rt.advance(10);
            if (t.f().Number.Caption.get() != last) {
                last = t.f().Number.Caption;
                out.shown.push_back({last, t.f().Number.ForeColor, ms + 10});
            }
        }
        return out;
    };
    for (Flag flag :
         {&cards::Countdowns::g_bReadyCountdown, &cards::Countdowns::g_bTurnCountdown}) {
        const Run ticking = runWith(flag, false);
        const Run resting = runWith(flag, true);
        EXPECT_EQ(resting.shown, ticking.shown);
        EXPECT_EQ(ticking.shown.size(), 4u);
        EXPECT_LT(resting.ticks * 4, ticking.ticks);
    }
}

// A VIP badge animates through the main timer: between its frames the timer rests, and each
// frame still comes on the beat it did when the timer ticked all along.
TEST(VipBadgeRest, TheMainTimerRestsBetweenBadgeFramesAndShowsThemOnTheSameBeats) {
    struct Run {
        std::vector<std::pair<int, int>> frames;  // (picture, ms)
        int ticks = 0;
    };
    auto runWith = [](bool rest) {
        CountdownTable t;
        for (int n = 834; n <= 837; ++n) t.resources.add("GIF", n, gif(20, 20));
        Run out;
        ui::Timer& timer = t.f().TimerBong;
        t.rt.setTimersRest(rest);
        countTicks(timer, out.ticks);
        t.client.table.g_bVipAni = true;
        t.client.foundations.Detail[2].vip = 3;
        ui::Image& badge = t.f().img_vip[2];
        badge.Visible = true;
        timer.setEnabled(true);
        int last = badge.pictureNumber();
        for (int ms = 0; ms < 2'600; ms += 10) {
            t.rt.advance(10);
            if (badge.pictureNumber() != last) {
                last = badge.pictureNumber();
                out.frames.emplace_back(last, ms + 10);
            }
        }
        return out;
    };
    const Run ticking = runWith(false);
    const Run resting = runWith(true);
    EXPECT_EQ(resting.frames, ticking.frames);
    EXPECT_EQ(ticking.frames.size(), 5u);
    EXPECT_LT(resting.ticks * 4, ticking.ticks);
}
