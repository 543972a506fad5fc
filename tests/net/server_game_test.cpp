// The stand-in server's table mode on the virtual clock: a raw client that plays as the
// client's rules make it play sits with three stand-ins for hand after hand; the levels and
// the bankers follow the results; the client's frames are checked and a refused one is
// answered as a real table answers it; a client away keeps its frames waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "deck.h"
#include "judge.h"
#include "net/net_support.h"
#include "net/process_support.h"
#include "net/raw_client.h"
#include "platform/gbk.h"
#include "platform/poll_runtime.h"
#include "platform/posix_socket.h"
#include "platform/virtual_runtime.h"
#include "support/temp_dir.h"
#include "support/waits.h"
#include "table_game.h"

namespace {

using nettest::RawClient;
using peer::CardValue;
using peer::TableFrame;

struct GameTable : ::testing::Test {
    platform::VirtualRuntime rt;
    std::vector<TableFrame> sent;
    std::vector<std::string> log;
    std::vector<std::string> report;
    std::unique_ptr<peer::TableGame> game;
    RawClient client;
    // Changes a frame of the client on its way, or drops it (false).
    std::function<bool(TableFrame&)> tamper;

    void start(std::uint32_t seed, int seconds = 2, int handLimit = 0) {
        peer::GameOptions options;
        options.seed = seed;
        options.turnSeconds = seconds;
        options.hands = handLimit;
        game = std::make_unique<peer::TableGame>(
            rt, options, "player7", peer::Echo{0, 0},
            [this](const std::string& l) { log.push_back(l); },
            [this](const std::string& l) { report.push_back(l); });
        attach(1);
        game->start();
    }
    void attach(int connection) {
        game->attach(connection, [this](const TableFrame& f) {
            sent.push_back(f);
            client.receive(f);
        });
    }
    // Hands the client's answers over every 50 ms until `done` or `maxMs`.
    bool runUntil(const std::function<bool()>& done, std::int64_t maxMs) {
        for (std::int64_t t = 0; t < maxMs; t += 50) {
            if (done())
                return true;
            std::vector<TableFrame> out;
            out.swap(client.outbox);
            for (TableFrame f : out)
                if (!tamper || tamper(f))
                    game->onFrame(f.data());
            rt.advance(50);
        }
        return done();
    }
    bool hands(int n, std::int64_t perHandMs = 400'000) {
        return runUntil([&] { return game->handsPlayed() >= n; }, n * perHandMs);
    }
    int count(const std::vector<std::string>& lines, const std::string& part) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    std::vector<TableFrame> frames(int command) const {
        std::vector<TableFrame> out;
        for (const TableFrame& f : sent)
            if (f[3] == command)
                out.push_back(f);
        return out;
    }
    std::string logText() const {
        std::string out;
        for (const auto& l : log) out += l + "\n";
        return out;
    }
};

// ---------------------------------------------------------------------------------------------

TEST_F(GameTable, PlaysHandAfterHandWithAClientOnItsHints) {
    start(7);
    ASSERT_TRUE(runUntil([&] { return frames(1).size() >= 5; }, 4 * 400'000)) << logText();
    EXPECT_EQ(count(report, "refused"), 0) << logText();
    EXPECT_EQ(count(log, "ran out"), 0) << logText();
    EXPECT_EQ(count(log, "finds no play"), 0) << logText();
    const std::regex line(
        R"(hand \d+: banker [1248], points \d+, levels (10|[2-9JQKA]) (10|[2-9JQKA]))");
    ASSERT_GE(report.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::regex_match(report[static_cast<std::size_t>(i)], line)) << report[i];
        EXPECT_EQ(
            report[static_cast<std::size_t>(i)].rfind("hand " + std::to_string(i + 1) + ":", 0),
            0u);
    }
    // Each hand: a deal, the first turn and four plays a trick, a result, the table going on.
    EXPECT_EQ(frames(9).size(), 4u);
    EXPECT_EQ(frames(16).size(), 4u);
    const int tricks = count(log, " won by seat=");
    EXPECT_GE(tricks, 4 * 13);
    EXPECT_EQ(static_cast<int>(frames(6).size()), 4 + 4 * tricks);
    // The stand-ins got ready each time, and so did the client (its ready mark answered).
    EXPECT_EQ(frames(23).size(), 3u + 4 * 4);
    EXPECT_EQ(count(log, "client ready"), 4);
}

// Many hands of many deals: every play of the stand-ins and of the client's hint is one the
// client's rules take, and the table never stops.
TEST_F(GameTable, ManyHandsGoOnWithoutAHitch) {
    start(2024);
    ASSERT_TRUE(hands(60)) << logText();
    EXPECT_EQ(count(report, "refused"), 0) << logText();
    EXPECT_EQ(count(log, "ran out"), 0);
    EXPECT_EQ(count(log, "no play"), 0);
    EXPECT_EQ(count(log, "play: "), 0);
}

// The levels, the trump rank and the banker of each hand follow the result of the one before.
TEST_F(GameTable, LevelsAndBankersFollowTheResults) {
    start(11);
    ASSERT_TRUE(hands(6)) << logText();
    const std::vector<TableFrame> deals = frames(1);
    const std::vector<TableFrame> results = frames(9);
    ASSERT_GE(deals.size(), 6u);
    // The levels gained are the table's own line; the records carry the players' levels.
    std::vector<int> gains;
    const std::regex gainedLevels(R"(^result .* levels=(\d+) next-banker=\d+$)");
    for (const std::string& l : log)
        if (std::smatch m; std::regex_match(l, m, gainedLevels))
            gains.push_back(std::stoi(m[1]));
    ASSERT_GE(gains.size(), 5u) << logText();
    peer::Levels levels;
    for (std::size_t h = 0; h + 1 < 6; ++h) {
        const TableFrame& r = results[h];
        int banker = 0, nextBanker = 0, winnerSeat = 0;
        const int gained = gains[h];
        for (std::size_t k = 0; k < 4; ++k) {
            const std::uint8_t* s = r.data() + 36 + 30 * k;
            if (s[6] == 1 || s[6] == 2)
                banker = s[27];
            if (s[6] == 4)
                nextBanker = s[27];
            if (s[16] == 1)
                winnerSeat = s[27];
        }
        ASSERT_NE(banker, 0) << "hand " << h + 1;
        const bool bankersWin = peer::sideOf(winnerSeat) == peer::sideOf(banker);
        peer::raiseLevel(levels, peer::sideOf(winnerSeat), gained);
        const TableFrame& next = deals[h + 1];
        const int expectBanker = bankersWin ? banker : nextBanker;
        EXPECT_EQ(next[13], expectBanker) << "hand " << h + 2;
        EXPECT_EQ(next[10], levels.side[0]) << "hand " << h + 2;
        EXPECT_EQ(next[11], levels.side[1]) << "hand " << h + 2;
        EXPECT_EQ(next[12], levels.side[static_cast<std::size_t>(peer::sideOf(expectBanker))]);
        // The points the report names are the catchers' total of the result.
        const std::uint8_t* catcher = nullptr;
        for (std::size_t k = 0; k < 4; ++k)
            if (peer::sideOf(r[36 + 30 * k + 27]) != peer::sideOf(banker))
                catcher = r.data() + 36 + 30 * k;
        ASSERT_NE(catcher, nullptr);
        const int total = catcher[3] << 8 | catcher[4];
        EXPECT_NE(report[h].find("points " + std::to_string(total) + ","), std::string::npos)
            << report[h];
        EXPECT_NE(report[h].find("banker " + std::to_string(banker) + ","), std::string::npos)
            << report[h];
    }
}

// Each result record carries its player's level of 1..40, the one its seated frame names
// ("第三级" is 3), whatever the hand did to the sides' card levels; the coins of the seated
// frames follow the results, and a client that logs in again sits down to the next hand with
// the levels and coins as they were.
TEST_F(GameTable, ResultsCarryThePlayersLevelsAndASecondLoginGoesOnFromThere) {
    const std::map<std::string, int> captions = {{"第一级", 1}, {"第三级", 3}, {"第七级", 7}};
    start(11);
    std::map<int, int> levelOf;          // seat flag -> level number
    std::map<int, std::uint64_t> coins;  // seat flag -> coins
    for (const TableFrame& f : frames(20)) {
        const std::string caption(reinterpret_cast<const char*>(f.data() + 112));
        const auto known = captions.find(platform::fromGbk(caption));
        ASSERT_NE(known, captions.end()) << platform::fromGbk(caption);
        levelOf[f[226] & 15] = known->second;
        coins[f[226] & 15] = nettest::le32(f, 96) | std::uint64_t{nettest::le32(f, 100)} << 32;
    }
    ASSERT_EQ(levelOf.size(), 4u);
    ASSERT_TRUE(hands(3)) << logText();
    std::set<int> gains;
    for (const TableFrame& r : frames(9))
        for (std::size_t k = 0; k < 4; ++k) {
            const std::uint8_t* s = r.data() + 36 + 30 * k;
            EXPECT_EQ(s[17], levelOf[s[27]]) << "seat " << int{s[27]};
            std::uint64_t amount = 0;
            for (int b = 7; b >= 0; --b) amount = amount << 8 | s[8 + b];
            std::uint64_t& c = coins[s[27]];
            c = s[16] == 1 ? c + amount : c - std::min(c, amount);
        }
    EXPECT_EQ(frames(9).size(), 3u);

    // The client leaves and logs in again on another connection.
    TableFrame leave = client.blank(16);
    leave[14] = 1;
    game->onFrame(leave.data());
    const std::vector<TableFrame> firstDeals = frames(1);
    sent.clear();
    game->sitAgain(2, [this](const TableFrame& f) {
        sent.push_back(f);
        client.receive(f);
    });
    ASSERT_EQ(frames(20).size(), 4u);
    for (const TableFrame& f : frames(20))
        EXPECT_EQ(nettest::le32(f, 96) | std::uint64_t{nettest::le32(f, 100)} << 32,
                  coins[f[226] & 15])
            << "seat " << (f[226] & 15);
    ASSERT_TRUE(runUntil([&] { return !frames(1).empty(); }, 10'000)) << logText();
    const TableFrame deal = frames(1)[0];
    EXPECT_EQ(platform::fromGbk(reinterpret_cast<const char*>(deal.data() + 235)), "第4局");
    EXPECT_EQ(deal[10], game->levels().side[0]);
    EXPECT_EQ(deal[11], game->levels().side[1]);
    EXPECT_NE(std::string(deal.begin() + 16, deal.begin() + 116),
              std::string(firstDeals[0].begin() + 16, firstDeals[0].begin() + 116));
    EXPECT_NE(logText().find("the client sits down again after hand 3"), std::string::npos);
    ASSERT_TRUE(hands(4)) << logText();
    EXPECT_EQ(count(report, "refused"), 0) << logText();
}

TEST(GameTableLevels, LevelCaptionsReadAsNumbers) {
    const std::pair<const char*, int> cases[] = {
        {"第一级", 1},    {"第九级", 9},      {"第十级", 10},   {"第十五级", 15},
        {"第二十级", 20}, {"第二十三级", 23}, {"第四十级", 40}, {"第四十一级", 0},
        {"第零级", 0},    {"第级", 0},        {"第三", 0},      {"三级", 0},
        {"", 0},          {"第三三级", 0},    {"第十十级", 0},  {"第五十级", 0}};
    for (const auto& [caption, level] : cases)
        EXPECT_EQ(peer::levelNumber(caption), level) << caption;
}

// A chat frame of the client, a line, a whisper, a quick phrase or an emoticon, comes back to
// it as the table relays it to everybody, with its seat and the table's echo bytes; the log
// names the stand-ins that hear it.
TEST_F(GameTable, TheClientsChatIsRelayed) {
    start(7);
    ASSERT_TRUE(runUntil([&] { return !frames(1).empty(); }, 20'000));
    struct Case {
        int kind, to, number;
        const char* text;
        const char* heard;
    };
    const Case cases[] = {
        {0, 0, 0, "player7说道： 你好", "client chat line to all number=0 heard by seat=2,4,8"},
        {0, 2, 0, "悄悄话", "client chat line to seat=2 number=0 heard by seat=2"},
        {1, 0, 3, "player7说道： 这手牌打得漂亮！",
         "client chat phrase to all number=3 heard by seat=2,4,8"},
        {3, 0, 5, "", "client chat emoticon to all number=5 heard by seat=2,4,8"},
    };
    for (const Case& c : cases) {
        TableFrame f = client.blank(19);
        f[6] = 0;  // the table puts the sender's seat in
        f[9] = static_cast<std::uint8_t>(c.kind);
        f[11] = static_cast<std::uint8_t>(c.to);
        f[15] = static_cast<std::uint8_t>(c.number);
        const std::string gbk = platform::toGbk(c.text);
        std::copy(gbk.begin(), gbk.end(), f.begin() + 16);
        f[217] = 'p';
        sent.clear();
        log.clear();
        game->onFrame(f.data());
        ASSERT_EQ(frames(19).size(), 1u) << c.text;
        TableFrame expected = f;
        expected[6] = 1;
        EXPECT_EQ(frames(19)[0], expected) << c.text;
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], std::string(c.heard) + " text=\"" + c.text + "\"");
    }
}

// The first hand's deal names no banker: the first seat to declare is the banker, and when
// nobody declares the hand has no trump suit and the seat dealt first is the banker.
TEST_F(GameTable, TheFirstHandsBankerIsTheFirstToDeclare) {
    int declared = 0, undeclared = 0;
    for (std::uint32_t seed = 1; seed <= 200 && (declared < 3 || undeclared < 1); ++seed) {
        sent.clear();
        client = RawClient();
        start(seed);
        ASSERT_TRUE(runUntil([&] { return !frames(3).empty(); }, 60'000)) << seed;
        ASSERT_EQ(frames(1).at(0)[13], 0) << "the first deal names no banker";
        int first = 0;
        bool nobody = false;
        for (const TableFrame& f : frames(10)) {
            if (f[12] == peer::kBigJokers && f[14] == 10)
                nobody = true;
            else if (first == 0 && (f[8] == 1 || f[8] == 2))
                first = f[14];
        }
        const int banker = frames(3).at(0)[6];
        if (first != 0) {
            ++declared;
            EXPECT_EQ(banker, first) << seed;
            EXPECT_FALSE(nobody) << seed;
        } else {
            ++undeclared;
            EXPECT_TRUE(nobody) << seed;
            EXPECT_EQ(banker, 1) << seed;
        }
        game.reset();
    }
    EXPECT_GE(declared, 3);
    EXPECT_EQ(undeclared, 1);
}

// A play with a card the client does not hold is refused: the table plays the client's hint
// for it, and the client takes those cards out of its hand.
TEST_F(GameTable, AnIllegalPlayIsRefusedAndTheHintPlayedForTheClient) {
    bool tampered = false;
    tamper = [&](TableFrame& f) {
        if (f[3] == 7 && !tampered) {
            tampered = true;
            f[22] = 200;  // no card has this index
        }
        return true;
    };
    start(7);
    ASSERT_TRUE(hands(1)) << logText();
    ASSERT_EQ(count(report, "refused: client cmd=7"), 1) << logText();
    EXPECT_NE(report[0].find("the table plays"), std::string::npos) << report[0];
    EXPECT_EQ(count(report, "refused"), 1);
    EXPECT_EQ(count(log, "ran out"), 0) << logText();
}

// A play that comes again with the check byte of an earlier turn is late, not wrong: it is
// logged and dropped.
TEST_F(GameTable, ALatePlayIsIgnored) {
    std::vector<TableFrame> plays;
    tamper = [&](TableFrame& f) {
        if (f[3] == 7) {
            if (plays.size() == 2)
                game->onFrame(plays[0].data());
            plays.push_back(f);
        }
        return true;
    };
    start(7);
    ASSERT_TRUE(hands(1)) << logText();
    EXPECT_EQ(count(report, "refused"), 0) << logText();
    EXPECT_EQ(count(log, "of an earlier turn"), 1) << logText();
}

// A bury whose points byte is wrong is refused: the table buries the last eight cards of the
// client's hand, and the client keeps its cards by the table's list.
TEST_F(GameTable, AWrongBuryIsRefusedAndTheLastEightBuried) {
    tamper = [&](TableFrame& f) {
        if (f[3] == 4)
            f[12] = static_cast<std::uint8_t>(f[12] + 5);
        return true;
    };
    start(7);
    auto clientBanker = [&] {
        for (const TableFrame& f : frames(3))
            if (f[6] == 1)
                return true;
        return false;
    };
    ASSERT_TRUE(runUntil(clientBanker, 20 * 400'000)) << "the client was never banker";
    const int played = game->handsPlayed();
    ASSERT_TRUE(hands(played + 1)) << logText();
    EXPECT_EQ(count(report, "refused: client cmd=4"), 1) << logText();
    EXPECT_EQ(count(report, "refused"), 1);
    EXPECT_EQ(count(log, "ran out"), 0) << logText();
}

// A ready frame with a stray byte is refused; the table deals the next hand when its wait is
// over all the same.
TEST_F(GameTable, AWrongReadyIsRefused) {
    tamper = [&](TableFrame& f) {
        if (f[3] == 16)
            f[20] = 1;
        return true;
    };
    start(7);
    ASSERT_TRUE(runUntil([&] { return frames(1).size() >= 3; }, 2 * 400'000)) << logText();
    EXPECT_EQ(count(report, "refused: client cmd=16"), 2) << logText();
    EXPECT_EQ(count(log, "did not get ready in time"), 2) << logText();
}

// The client's own declarations: one it can make is reported back with the client as the
// declarer; one with cards it does not hold is refused and not answered.
TEST_F(GameTable, TheClientsDeclarations) {
    start(7);
    ASSERT_TRUE(runUntil([&] { return !frames(1).empty(); }, 10'000));
    const TableFrame deal = frames(1).at(0);
    const int rank = deal[12];
    int held = 0, missing = 0;
    for (int suit : {peer::kSpades, peer::kHearts, peer::kClubs, peer::kDiamonds}) {
        bool has = false;
        for (CardValue c : client.hand) has = has || (rules::pm(c) == rank && rules::hs(c) == suit);
        (has ? held : missing) = suit;
    }
    ASSERT_NE(missing, 0);
    auto declaration = [&](int suit) {
        TableFrame f{};
        f[3] = 10;
        f[6] = 1;
        f[8] = 1;
        f[9] = static_cast<std::uint8_t>(rank);
        f[10] = 1;
        f[12] = static_cast<std::uint8_t>(suit);
        f[13] = 1;
        f[14] = 1;
        return f;
    };
    game->onFrame(declaration(missing).data());
    EXPECT_EQ(count(report, "refused: client cmd=10"), 1);
    const std::size_t before = frames(10).size();
    if (held != 0) {
        game->onFrame(declaration(held).data());
        const std::vector<TableFrame> now = frames(10);
        ASSERT_EQ(now.size(), before + 1);
        EXPECT_EQ(now.back()[14], 1);
        EXPECT_EQ(now.back()[12], held);
        EXPECT_EQ(now.back()[13], 1) << "the first to declare is the first hand's banker";
    }
}

// While the client is away the table goes on: its turns run out and are played for it, and
// every frame waits; back, the client gets them all in order and the hand goes on.
TEST_F(GameTable, AClientAwayGetsItsFramesWhenItIsBack) {
    start(7);
    ASSERT_TRUE(runUntil([&] { return frames(6).size() >= 10; }, 200'000));
    const std::size_t before = sent.size();
    std::vector<TableFrame> missed;
    game->detach(1);
    game->detach(2);  // another connection's end changes nothing
    const std::int64_t away = 40'000;
    ASSERT_FALSE(runUntil([&] { return false; }, away));
    EXPECT_EQ(sent.size(), before) << "nothing is sent while the client is away";
    EXPECT_GE(count(log, "time ran out"), 1) << logText();
    attach(2);
    EXPECT_GT(sent.size(), before) << "the kept frames come at once";
    EXPECT_EQ(game->connection(), 2);
    ASSERT_TRUE(hands(2)) << logText();
    EXPECT_EQ(count(report, "refused"), 0) << logText();
}

// The client's throw of two singles of its longest plain suit, which another seat beats: the
// table keeps the weaker one on the table as the lead, sends the other back, and counts the
// failed throw in the result.
TEST_F(GameTable, AThrowThatAnotherSeatBeatsFails) {
    bool planned = false;
    start(7);
    // Before the client's first lead: the plan of that turn is the throw.
    game->attach(1, [this, &planned](const TableFrame& f) {
        sent.push_back(f);
        const bool leads = f[3] == 6 && f[11] == 1 && f[7] != 0 && f[15] == 1;
        if (leads && !planned) {
            const rules::Trump t = client.trump;
            std::map<int, std::vector<CardValue>> bySuit;
            for (CardValue c : client.sorted())
                if (!rules::isTrump(t, c))
                    bySuit[rules::hs(c)].push_back(c);
            std::vector<CardValue> longest;
            for (auto& [suit, cs] : bySuit)
                if (cs.size() > longest.size())
                    longest = cs;
            // Its two weakest cards of different faces.
            std::vector<CardValue> pick;
            for (auto it = longest.rbegin(); it != longest.rend() && pick.size() < 2; ++it)
                if (pick.empty() || !rules::sameCard(pick[0], *it))
                    pick.push_back(*it);
            if (pick.size() == 2) {
                client.plan[client.turns] = pick;
                planned = true;
            }
        }
        client.receive(f);
    });
    ASSERT_TRUE(hands(1)) << logText();
    ASSERT_TRUE(planned);
    EXPECT_EQ(count(log, "seat=1 throw "), 1) << logText();
    bool failed = false;
    for (const TableFrame& f : frames(6))
        failed = failed || (f[6] == 1 && f[15] == 2 && f[17] == 2 && f[144] == 1);
    EXPECT_TRUE(failed);
    const TableFrame result = frames(9).at(0);
    for (std::size_t k = 0; k < 4; ++k) {
        if (result[36 + 30 * k + 27] == 1) {
            EXPECT_EQ(result[36 + 30 * k + 7], 1) << "one failed throw";
        }
    }
    EXPECT_EQ(count(report, "refused"), 0) << logText();
}

// A client still away when the next hand is due finds it dealt only once it is back.
TEST_F(GameTable, NoNewHandIsDealtWhileTheClientIsAway) {
    start(7);
    ASSERT_TRUE(hands(1)) << logText();
    game->detach(1);
    ASSERT_FALSE(runUntil([&] { return false; }, 120'000));
    EXPECT_EQ(frames(1).size(), 1u);
    EXPECT_EQ(count(log, "the next hand waits for its return"), 1) << logText();
    attach(2);
    ASSERT_TRUE(runUntil([&] { return frames(1).size() == 2; }, 10'000));
    ASSERT_TRUE(hands(2)) << logText();
    EXPECT_EQ(count(report, "refused"), 0) << logText();
}

// After the hands asked for, the client's ready is taken and the table stays seated, dealing
// no more.
TEST_F(GameTable, AfterItsHandsTheTableDealsNoMore) {
    start(7, 2, 1);
    ASSERT_TRUE(hands(1)) << logText();
    ASSERT_FALSE(runUntil([&] { return false; }, 120'000));
    EXPECT_EQ(frames(1).size(), 1u);
    EXPECT_EQ(count(log, "client ready"), 1) << logText();
    EXPECT_EQ(count(log, "no further hand: 1 played"), 1) << logText();
    EXPECT_EQ(count(report, "refused"), 0) << logText();
}

// The client that lets every turn run out has its hint played by the table.
TEST_F(GameTable, TurnsLeftToRunOutArePlayedByTheTable) {
    tamper = [](TableFrame& f) { return f[3] != 7; };
    start(7);
    ASSERT_TRUE(hands(1)) << logText();
    EXPECT_EQ(count(log, "time ran out: the table plays"), 25) << logText();
    EXPECT_EQ(count(report, "refused"), 0);
}

// ---------------------------------------------------------------------------------------------
// The program over loopback

// A raw client on a socket: frames in, its answers out.
struct WireClient {
    platform::PollRuntime& rt;
    RawClient& raw;
    std::unique_ptr<platform::PosixSocket> sock;
    std::vector<std::uint8_t> got;
    std::vector<TableFrame> frames;

    void connect(int port, int command) {
        got.clear();
        sock = std::make_unique<platform::PosixSocket>(rt);
        sock->onDataArrival = [this](const std::uint8_t* d, std::size_t n) {
            got.insert(got.end(), d, d + n);
            while (got.size() >= 272) {
                TableFrame f;
                std::copy_n(got.begin(), 272, f.begin());
                got.erase(got.begin(), got.begin() + 272);
                frames.push_back(f);
                raw.receive(f);
            }
            if (sock->State() == platform::SocketState::Connected)
                for (const TableFrame& f : raw.outbox) sock->SendData(f.data(), f.size());
            raw.outbox.clear();
        };
        sock->RemoteHost = "127.0.0.1";
        sock->RemotePort = port;
        sock->Connect();
        ASSERT_TRUE(rt.runUntil([&] { return sock->State() == platform::SocketState::Connected; },
                                support::kOutcomeWaitMs));
        TableFrame login{};
        login[3] = static_cast<std::uint8_t>(command);
        login[14] = 1;
        const std::string account = "player7";
        std::copy(account.begin(), account.end(), login.begin() + 16);
        sock->SendData(login.data(), login.size());
    }
    std::size_t count(int command) const {
        return static_cast<std::size_t>(std::count_if(
            frames.begin(), frames.end(), [&](const TableFrame& f) { return f[3] == command; }));
    }
};

TEST(TableProgram, PlaysAHandForARawClientThroughAReconnection) {
    nettest::TempDir dir;
    const std::string log = dir.path + "/server.log";
    platform::PollRuntime rt;
    nettest::Child server{rt};
    ASSERT_TRUE(server.start({RAVOLT_SERVER_PATH, "--table", "--port", "0", "--seed", "5",
                              "--turn-seconds", "1", "--log", log},
                             /*withStderr=*/true));
    ASSERT_TRUE(rt.runUntil([&] { return server.hasLine("\n"); }, support::kOutcomeWaitMs))
        << server.output;
    const int port = std::stoi(server.lines("listening ").at(0).substr(10));
    RawClient raw;
    WireClient wire{rt, raw, nullptr, {}, {}};
    wire.connect(port, 18);
    // Seated, dealt, and some way into the tricks: then the connection is lost.
    ASSERT_TRUE(rt.runUntil([&] { return wire.count(6) >= 20; }, support::kOutcomeWaitMs))
        << server.output;
    wire.sock->Close();
    // The server has seen the connection go before the client comes back.
    ASSERT_TRUE(rt.runUntil(
        [&] { return support::fileText(log).find("close client=1 ") != std::string::npos; },
        support::kOutcomeWaitMs))
        << server.output;
    const std::size_t before = wire.frames.size();
    wire.connect(port, 28);
    ASSERT_TRUE(rt.runUntil([&] { return wire.frames.size() > before; }, support::kOutcomeWaitMs));
    EXPECT_EQ(wire.frames[before][3], 29) << "the reconnection is answered first";
    EXPECT_EQ(wire.frames[before][15], 1);
    ASSERT_TRUE(
        rt.runUntil([&] { return server.hasLine("hand 1: banker "); }, support::kOutcomeWaitMs))
        << server.output;
    // Standard output: the port, then only the hands (the frame log is in its file).
    EXPECT_EQ(server.lines("listening ").size(), 1u);
    EXPECT_EQ(server.lines("hand 1: banker ").size(), 1u);
    EXPECT_FALSE(server.hasLine("refused:")) << server.output;
    EXPECT_FALSE(server.hasLine("recv client=")) << server.output;
    std::ifstream in(log);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find("recv client=1 cmd=18 "), std::string::npos);
    EXPECT_NE(text.find("sent client=2 cmd=29 result=1"), std::string::npos);
    EXPECT_NE(text.find("reconnect client=2: back at its table"), std::string::npos);
    EXPECT_NE(text.find("table start seed=5 turn-seconds=1"), std::string::npos);
    server.stop();
}

}  // namespace
