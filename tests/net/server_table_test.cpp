// The stand-in server's scripted table: the script reader, the cards and the declaration rule,
// the exact bytes of the frames it sends, a script run on the virtual clock, and a run over
// loopback against a raw TCP client, in process and as the real program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "deck.h"
#include "net/net_support.h"
#include "net/process_support.h"
#include "net/script_support.h"
#include "platform/poll_runtime.h"
#include "platform/posix_socket.h"
#include "platform/virtual_runtime.h"
#include "script.h"
#include "server.h"
#include "support/waits.h"
#include "table_frames.h"
#include "table_run.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using nettest::diff;
using nettest::parsed;
using peer::TableFrame;

// A frame of zeros but for the given runs of bytes.
TableFrame frameWith(std::initializer_list<std::pair<std::size_t, Bytes>> runs) {
    // Starts from an all-zero frame, so every byte that no run covers is expected to be zero.
    // Where two runs overlap, the later one wins.
    TableFrame f{};
    for (const auto& [at, bytes] : runs)
        for (std::size_t i = 0; i < bytes.size(); ++i) f[at + i] = bytes[i];
    return f;
}

// Copies the characters as they are, with no terminator, so the byte after a run made from it
// stays zero in the frame.
Bytes ascii(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// ---------------------------------------------------------------------------------------------
// Script reader

TEST(TableScript, ReadsSettingsAndSteps) {
    const peer::Script s = parsed(R"(# a table
seed 99
me seat=4 name="我 自己" coins=5000 level=第二级 vip=2 figure=w3 tag=新手
player seat=left account=left1 name=左边 coins=77 ready=yes   # the seat after mine
player seat=2 vip=6 sex=woman
room wealth=2147483647 dice=yes cap=on props=on number=9

0ms     seat
250ms   ready seat=right
0ms     await-ready timeout=15000ms
1000ms  deal trump=Q levels=5,A banker=across seconds=20 state=2 target=9 key=4000000000 text="第 1 局" seed=7
10ms    turn seat=me
0ms     await-declaration timeout=300
20ms    no-declaration banker=left
)");
    EXPECT_EQ(s.seed, 99u);
    // With the client at seat 4, the relative names go round the flags 1, 2, 4, 8 from the seat
    // after the client's: left is 8, across is 1 and right is 2. The step fields below show this:
    // ready seat=right is 2, deal banker=across is 1 and no-declaration banker=left is 8.
    EXPECT_EQ(s.me.seat, 4);
    EXPECT_EQ(s.me.name, "我 自己");
    EXPECT_EQ(s.me.coins, 5000u);
    EXPECT_EQ(s.me.level, "第二级");
    EXPECT_EQ(s.me.vip, 2);
    EXPECT_EQ(s.me.sex, 0) << "a w figure is a woman";
    ASSERT_EQ(s.others.size(), 3u);
    // From the client's left: 8, 1, 2. The left one is changed, the others keep their
    // built-in records but for what their lines say.
    EXPECT_EQ(s.others[0].seat, 8);
    EXPECT_EQ(s.others[0].account, "left1");
    EXPECT_EQ(s.others[0].name, "左边");
    EXPECT_EQ(s.others[0].coins, 77u);
    EXPECT_TRUE(s.others[0].ready);
    // The left line does not mention a level, so this one is kept from the first built-in record.
    EXPECT_EQ(s.others[0].level, "第三级");
    EXPECT_EQ(s.others[1].seat, 1);
    // Seat 1 receives the second built-in record, mei02, even though the built-in table puts that
    // account at seat 4. The records are handed out in order from the client's left, not by seat
    // number.
    EXPECT_EQ(s.others[1].account, "mei02");
    EXPECT_EQ(s.others[2].seat, 2);
    EXPECT_EQ(s.others[2].vip, 6);
    EXPECT_EQ(s.others[2].sex, 0);
    // 2147483647 is the largest signed 32-bit value and the top of the range that room wealth
    // accepts. The bad-line table quotes that range for wealth=-1.
    EXPECT_EQ(s.room.wealth, 2147483647);
    EXPECT_TRUE(s.room.dice && s.room.cap && s.room.props);
    EXPECT_EQ(s.room.number, 9);

    // One expected step per row: its kind, its source line, its wait in ms, the seat flag it names
    // (0 when none), its timeout and its banker (-1 when not given).
    struct Row {
        peer::StepKind kind;
        int line, wait, seat, timeout, banker;
    };
    const std::vector<Row> rows = {
        {peer::StepKind::Seat, 8, 0, 0, 0, -1},
        {peer::StepKind::Ready, 9, 250, 2, 0, -1},
        {peer::StepKind::AwaitReady, 10, 0, 0, 15000, -1},
        {peer::StepKind::Deal, 11, 1000, 0, 0, -1},
        {peer::StepKind::Turn, 12, 10, 4, 0, -1},
        {peer::StepKind::AwaitDeclaration, 13, 0, 0, 300, -1},
        {peer::StepKind::NoDeclaration, 14, 20, 0, 0, 8},
    };
    ASSERT_EQ(s.steps.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.steps[i].kind, rows[i].kind);
        EXPECT_EQ(s.steps[i].line, rows[i].line);
        EXPECT_EQ(s.steps[i].waitMs, rows[i].wait);
        EXPECT_EQ(s.steps[i].seat, rows[i].seat);
        EXPECT_EQ(s.steps[i].timeoutMs, rows[i].timeout);
        EXPECT_EQ(s.steps[i].banker, rows[i].banker);
    }
    // The fourth step is the deal, and its key=value settings land in its deal record. Faces are
    // numbers with Q as 12 and A as 14, so trump=Q gives 12 and levels=5,A gives 5 and 14.
    // banker=across gives seat 1, and key=4000000000 needs the unsigned 32-bit range.
    const peer::DealSetup& d = s.steps[3].deal;
    EXPECT_EQ(d.trump, 12);
    EXPECT_EQ(d.levels[0], 5);
    EXPECT_EQ(d.levels[1], 14);
    EXPECT_EQ(d.banker, 1);
    EXPECT_EQ(d.seconds, 20);
    EXPECT_EQ(d.state, 2);
    EXPECT_EQ(d.target, 9);
    EXPECT_EQ(d.key, 4000000000u);
    EXPECT_EQ(d.text, "第 1 局");
    // seed= on the deal line sets hasSeed, so this deal draws from seed 7 instead of the script's
    // 99. The last bad-line row shows that a deal with its own seed deals different hands.
    EXPECT_TRUE(d.hasSeed);
    EXPECT_EQ(d.seed, 7u);
}

TEST(TableScript, DeclareStepsTakeTheirDefaults) {
    // The parser checks every declaration against the hands dealt from seed 17 with the default
    // trump 2. Both lines are taken, so across holds a 2 of spades and left a pair of small
    // jokers.
    const peer::Script s = parsed(
        "seed 17\n0ms deal\n0ms declare seat=across suit=spades\n"
        "0ms declare seat=left suit=small-jokers offer=no kind=3 banker=me\n");
    ASSERT_EQ(s.steps.size(), 3u);
    const peer::Step& one = s.steps[1];
    // Across is seat 4 here because, without a me line, the client sits at seat 1.
    EXPECT_EQ(one.seat, 4);
    EXPECT_EQ(one.suit, peer::kSpades);
    // Without cards=, a suit declaration counts one card and a jokers declaration two, since
    // jokers go only in pairs. kind defaults to 1 and offer to yes. banker stays -1 unless given,
    // and banker=me gives the client's seat 1.
    EXPECT_EQ(one.cards, 1);
    EXPECT_EQ(one.kind10, 1);
    EXPECT_TRUE(one.offer);
    EXPECT_EQ(one.banker, -1);
    const peer::Step& jokers = s.steps[2];
    EXPECT_EQ(jokers.suit, peer::kSmallJokers);
    EXPECT_EQ(jokers.cards, 2);
    EXPECT_EQ(jokers.kind10, 3);
    EXPECT_FALSE(jokers.offer);
    EXPECT_EQ(jokers.banker, 1);
}

TEST(TableScript, ABadLineIsReportedWithItsNumber) {
    // Seed 54, trump 2: the seat across (4) holds one 2 of hearts and two 2 of spades; the
    // seat on the right (8) one small joker; the client (1) two 2 of clubs.
    const std::string deal = "seed 54\n0ms deal\n";
    const std::vector<nettest::Refused> rows = {
        {"0ms seat\n0ms bogus\n", 2, "unknown step \"bogus\""},
        {"hello\n", 1, "unknown line \"hello\""},
        {"0ms seat\nseed 3\n", 2, "settings come before the steps"},
        {"5 seat\n", 1, "a step starts with its wait"},
        {"5s seat\n", 1, "a step starts with its wait"},
        {"99999999ms seat\n", 1, "wait=99999999: a number"},
        {"0ms\n", 1, "a step is missing"},
        {"0ms seat extra=1\n", 1, "unknown key \"extra\""},
        {"0ms ready seat=left seat=right\n", 1, "given twice"},
        {"0ms ready left\n", 1, "is not key=value"},
        {"0ms ready seat=me\n", 1, "the client says itself"},
        {"0ms ready seat=3\n", 1, "a seat flag 1, 2, 4, 8 is expected"},
        {"player seat=left name=\"open\n", 1, "a quote is not closed"},
        {"player seat=me\n", 1, "is the client's"},
        {"player seat=left\nplayer seat=2\n", 2, "given twice"},
        {"player name=x\n", 1, "seat= is needed"},
        {"player seat=left account=mei02\n", 0, "share the account mei02"},
        {"player seat=left account=\"a b\"\n", 1, "single-byte characters"},
        {"player seat=left account=名字\n", 1, "single-byte characters"},
        {"player seat=left account=abcdefghijklmnopq\n", 1, "takes 17 bytes, its field 16"},
        {"player seat=left name=一二三四五六七八九十一二三四五六七\n", 1, "takes 34 bytes"},
        {"player seat=left level=abc\n", 1, "only double-byte characters"},
        {"player seat=left tag=新手1\n", 1, "only double-byte characters"},
        {"player seat=left area=一二三四五\n", 1, "takes 10 bytes, its field 8"},
        {"player seat=left name=\"a\tb\"\n", 1, "control characters"},
        {"player seat=left name=\xff\xfe\n", 1, "not UTF-8"},
        {"player seat=left name=\xF0\x9F\x98\x80\n", 1, "has no GBK code"},
        {"player seat=left coins=-1\n", 1, "coins=-1: a number from 0"},
        {"player seat=left wins=2147483648\n", 1, "wins=2147483648"},
        {"player seat=left sex=x\n", 1, "woman or man"},
        {"player seat=left ready=maybe\n", 1, "yes or no"},
        {"player seat=left\nme seat=2\n", 2, "the me line comes before the player lines"},
        {"me seat=1\nme seat=2\n", 2, "given twice"},
        {"me account=x\n", 1, "the client's account comes from its login"},
        {"me seat=left\n", 1, "a seat flag 1, 2, 4 or 8"},
        {"room wealth=x\n", 1, "wealth=x"},
        {"room wealth=-1\n", 1, "wealth=-1: a number from 0 to 2147483647"},
        {"seed\n", 1, "one number"},
        {"seed 4294967296\n", 1, "seed=4294967296"},
        {"0ms deal trump=1\n", 1, "trump=1"},
        {"0ms deal trump=Z\n", 1, "trump=Z"},
        {"0ms deal levels=2\n", 1, "two faces"},
        {"0ms deal text=一二三四五六七八九十一\n", 1, "takes 22 bytes, its field 21"},
        {"0ms deal seconds=256\n", 1, "seconds=256"},
        {"0ms declare seat=left suit=hearts\n", 1, "no deal comes before it"},
        {"0ms turn seat=me\n", 1, "no deal comes before it"},
        {"0ms no-declaration\n", 1, "no deal comes before it"},
        {"0ms await-declaration\n", 1, "no deal comes before it"},
        {"0ms deal\n0ms turn\n", 2, "seat= is needed"},
        {deal + "0ms declare seat=across\n", 3, "seat= and suit= are needed"},
        {deal + "0ms declare seat=me suit=clubs\n", 3, "the client declares for itself"},
        {deal + "0ms declare seat=across suit=trumps\n", 3, "suit=trumps"},
        {deal + "0ms declare seat=across suit=hearts cards=3\n", 3, "cards=3"},
        {deal + "0ms declare seat=across suit=hearts cards=2\n", 3, "holds 1 of the 2 cards"},
        {deal + "0ms declare seat=across suit=clubs\n", 3, "holds 0 of the 1 cards"},
        {deal + "0ms declare seat=right suit=small-jokers\n", 3, "holds 1 of the 2 cards"},
        {deal + "0ms declare seat=right suit=small-jokers cards=1\n", 3,
         "declared with a pair of jokers"},
        {deal + "0ms declare seat=across suit=spades\n0ms declare seat=across suit=hearts\n", 4,
         "may only turn its single card into a pair"},
        {deal + "0ms declare seat=across suit=spades cards=2\n"
                "0ms declare seat=left suit=diamonds\n",
         4, "holds 0 of the 1 cards"},
        {deal + "0ms no-declaration\n0ms declare seat=across suit=hearts\n", 4,
         "declaring is over"},
        {deal + "0ms declare seat=right suit=diamonds\n0ms deal seed=2\n"
                "0ms declare seat=right suit=diamonds\n",
         5, "holds 0 of the 1 cards"},
    };
    nettest::expectRefused(rows);
}

TEST(TableScript, OrderIsCheckedOnlyUntilTheClientIsAsked) {
    // Across's hearts then across's spades pair: its own single card may not become a pair of
    // another suit; once the client has been asked in between, only the cards are checked.
    const std::string head = "seed 54\n0ms deal\n0ms declare seat=across suit=hearts\n";
    // The parser cannot know whether the client will declare during an await-declaration, so after
    // one it checks only that the seat holds the cards. The run checks the order again when the
    // step falls due; see the skipped step in the virtual-clock tests.
    peer::Script s;
    peer::ScriptError e;
    EXPECT_FALSE(peer::parseScript(head + "0ms declare seat=across suit=spades cards=2\n", s, e));
    EXPECT_TRUE(peer::parseScript(
        head + "0ms await-declaration\n0ms declare seat=across suit=spades cards=2\n", s, e))
        << e.message;
}

TEST(TableScript, CommentsBlanksCarriageReturnsAndAByteOrderMark) {
    const peer::Script s = parsed("\xEF\xBB\xBF# head\r\n\r\n  seed 5 # five\r\n\t0ms seat\r\n");
    EXPECT_EQ(s.seed, 5u);
    ASSERT_EQ(s.steps.size(), 1u);
    EXPECT_EQ(s.steps[0].line, 4);
}

TEST(TableScript, WithoutSettingsTheBuiltInTableSits) {
    // Without settings the seed is 1 and the client sits at seat 1 with an empty name. The seated
    // frame later shows the login account in place of that empty name.
    const peer::Script s = parsed("0ms seat\n");
    EXPECT_EQ(s.seed, 1u);
    EXPECT_EQ(s.me.seat, 1);
    EXPECT_EQ(s.me.name, "");
    ASSERT_EQ(s.others.size(), 3u);
    const char* accounts[] = {"zhou01", "mei02", "chen03"};
    for (int i = 0; i < 3; ++i) {
        // 2 << i gives 2, 4 and 8, so the built-in others take the seats after the client's, in
        // order.
        EXPECT_EQ(s.others[i].seat, 2 << i);
        EXPECT_EQ(s.others[i].account, accounts[i]);
        EXPECT_FALSE(s.others[i].name.empty());
        EXPECT_FALSE(s.others[i].level.empty());
    }
    EXPECT_FALSE(s.room.props);
}

TEST(TableScript, TheExampleScriptsRead) {
    int count = 0;
    // Every script in the folder, apart from the match ones, must read without error and hold at
    // least one step. At least three such scripts must be present.
    for (const auto& entry : fs::directory_iterator(RAVOLT_SERVER_SCRIPTS)) {
        // The match script and its configuration file have their own reader and test.
        if (entry.path().filename().string().rfind("match", 0) == 0)
            continue;
        SCOPED_TRACE(entry.path().string());
        peer::Script s;
        peer::ScriptError e;
        EXPECT_TRUE(peer::loadScriptFile(entry.path().string(), s, e))
            << e.line << ": " << e.message;
        EXPECT_FALSE(s.steps.empty());
        ++count;
    }
    EXPECT_GE(count, 3);
    peer::Script s;
    peer::ScriptError e;
    EXPECT_FALSE(peer::loadScriptFile(std::string(RAVOLT_SERVER_SCRIPTS) + "/missing.txt", s, e));
    EXPECT_EQ(e.line, 0);
    EXPECT_FALSE(peer::loadScriptFile(RAVOLT_SERVER_SCRIPTS, s, e)) << "a folder";
}

// ---------------------------------------------------------------------------------------------
// Cards and the declaration rule

TEST(TableCards, TwoPacksInIndexOrder) {
    // The deck is in the server's index order. Each pack holds faces 2 to A of suit 1, then of
    // suits 2, 4 and 8, then the small (15) and big (16) joker. The second pack repeats this from
    // 54. So the k-th suit's face f sits at 13·k + f − 2; for example, 21 = 13 + 8 is the 10 of
    // suit 2.
    const auto deck = peer::orderedDeck();
    ASSERT_EQ(deck.size(), 108u);
    for (std::size_t i = 0; i < deck.size(); ++i) EXPECT_EQ(rules::serverIndex(deck[i]), i);
    EXPECT_EQ(deck[0], rules::makeCard(2, 1, 0));
    EXPECT_EQ(deck[12], rules::makeCard(14, 1, 12));
    EXPECT_EQ(deck[13], rules::makeCard(2, 2, 13));
    EXPECT_EQ(deck[51], rules::makeCard(14, 8, 51));
    EXPECT_EQ(deck[52], rules::makeCard(15, 0, 52));
    EXPECT_EQ(deck[53], rules::makeCard(16, 0, 53));
    EXPECT_EQ(deck[54], rules::makeCard(2, 1, 54));
    EXPECT_EQ(deck[107], rules::makeCard(16, 0, 107));
    // The card texts name suit 1 D, 2 C, 4 H and 8 S, and the two jokers LJ and BJ. These are the
    // spellings the log lines print.
    EXPECT_EQ(peer::cardText(deck[0]), "D2");
    EXPECT_EQ(peer::cardText(deck[21]), "C10");
    EXPECT_EQ(peer::cardText(deck[36]), "HQ");
    EXPECT_EQ(peer::cardText(deck[51]), "SA");
    EXPECT_EQ(peer::cardsText({deck[52], deck[53]}), "LJ,BJ");
}

TEST(TableCards, TheSameSeedDealsTheSameCards) {
    // The deal depends on its seed alone: two calls with 54 give equal hands and kitty, while 55
    // gives different hands.
    const auto a = peer::dealCards(54), b = peer::dealCards(54), c = peer::dealCards(55);
    EXPECT_EQ(a.hands, b.hands);
    EXPECT_EQ(a.kitty, b.kitty);
    EXPECT_NE(a.hands, c.hands);
    // A fixed seed deals fixed cards on every machine: the first of the client at seat 1.
    EXPECT_EQ(peer::cardsText({a.hands[0].begin(), a.hands[0].begin() + 6}), "SA,CK,CQ,S4,H6,C2");
    // The four hands of 25 and the kitty of 8 hold every index from 0 to 107 exactly once. Sorting
    // the indexes and comparing each with its position proves this.
    std::vector<std::uint8_t> indexes;
    for (const auto& hand : a.hands) {
        EXPECT_EQ(hand.size(), 25u);
        for (auto c : hand) indexes.push_back(rules::serverIndex(c));
    }
    EXPECT_EQ(a.kitty.size(), 8u);
    for (auto c : a.kitty) indexes.push_back(rules::serverIndex(c));
    std::sort(indexes.begin(), indexes.end());
    for (std::size_t i = 0; i < indexes.size(); ++i) EXPECT_EQ(indexes[i], i);
    // The deck comes round one card per seat.
    const auto deck = peer::shuffledDeck(54);
    EXPECT_EQ(a.hands[1][0], deck[1]);
    EXPECT_EQ(a.hands[3][24], deck[99]);
    EXPECT_EQ(a.kitty[0], deck[100]);
}

TEST(TableCards, DeclarationsTakenAndRefused) {
    using peer::Declaring;
    const int trump = 2;
    // Every test card uses index 0, so only face and suit differ between them.
    auto card = [](int face, int suit) { return rules::makeCard(face, suit, 0); };
    // Pairs of 2 of hearts, spades, diamonds, the small and the big jokers; one 2 of clubs.
    const std::vector<peer::CardValue> hand = {card(2, 4),  card(2, 4),  card(2, 8), card(2, 8),
                                               card(2, 1),  card(2, 1),  card(2, 2), card(15, 0),
                                               card(15, 0), card(16, 0), card(16, 0)};
    // now is the declaration in force and d the new one, each as seat, card count and suit. Suit 9
    // stands for the small jokers and 10 for the big ones, as the refusal texts show. An empty
    // refusal means the declaration must be taken; otherwise the returned text must contain it.
    struct Row {
        Declaring now;
        peer::Declaration d;
        std::string refusal;  // "" taken
    };
    // other is seat 4, used wherever the declaration in force belongs to a seat other than the new
    // declarer's.
    const int me = 1, other = 4;
    const std::vector<Row> rows = {
        {{}, {me, 1, 2}, ""},
        {{}, {me, 2, 4}, ""},
        {{}, {me, 2, 2}, "holds 1 of the 2"},
        {{}, {me, 2, 9}, ""},
        {{}, {me, 1, 10}, "pair of jokers"},
        {{}, {me, 0, 4}, "one or two cards"},
        {{}, {me, 1, 3}, "no such suit"},
        {{0, 0, 10, true}, {me, 2, 8}, "declaring is over"},
        // The declarer in force reinforces its single card only.
        {{me, 1, 4}, {me, 2, 4}, ""},
        {{me, 1, 4}, {me, 2, 8}, "only turn its single card"},
        {{me, 2, 4}, {me, 2, 8}, "only turn its single card"},
        // Another seat: any pair over a single card, the same suit included.
        {{other, 1, 4}, {me, 2, 4}, ""},
        {{other, 1, 8}, {me, 2, 1}, ""},
        {{other, 1, 8}, {me, 1, 4}, "only a pair overturns"},
        // Pair over pair: a higher suit; jokers over suits; big jokers over small ones.
        {{other, 2, 4}, {me, 2, 8}, ""},
        {{other, 2, 4}, {me, 2, 1}, "does not beat the hearts pair"},
        {{other, 2, 4}, {me, 2, 4}, "does not beat"},
        {{other, 2, 8}, {me, 2, 9}, ""},
        {{other, 2, 9}, {me, 2, 9}, "does not beat the small-jokers pair"},
        {{other, 2, 9}, {me, 2, 10}, ""},
        {{other, 2, 9}, {me, 2, 8}, "does not beat"},
        {{other, 2, 10}, {me, 2, 10}, "does not beat the big-jokers pair"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.now.seat) + "/" + std::to_string(r.now.cards) + "/" +
                     std::to_string(r.now.suit) + " <- " + std::to_string(r.d.cards) + "/" +
                     std::to_string(r.d.suit));
        const std::string why = peer::refuseDeclaration(r.now, r.d, hand, trump);
        if (r.refusal.empty())
            EXPECT_EQ(why, "");
        else
            EXPECT_NE(why.find(r.refusal), std::string::npos) << why;
    }
    // Without the order check only the cards count.
    EXPECT_EQ(peer::refuseDeclaration({other, 2, 8}, {me, 2, 1}, hand, trump, false), "");
    // Clubs still fail without the order check: the hand holds only one 2 of clubs, and the card
    // count is checked either way.
    EXPECT_NE(peer::refuseDeclaration({other, 2, 8}, {me, 2, 2}, hand, trump, false), "");
}

// ---------------------------------------------------------------------------------------------
// The frames, byte by byte

TEST(TableFrames, SeatedFrameCarriesTheRecordAndTheRoom) {
    // Every field is set to a distinct value so that the expected frame can place each one.
    peer::Player p;
    p.seat = 2;
    p.account = "zhou01";
    p.name = "小周";
    p.figure = "m3";
    p.sex = 1;
    p.area = "杭州";
    p.score = 1200;
    p.member = 3;
    p.coins = 35000;
    p.level = "第三级";
    p.logins = 10000;
    p.drops = 2;
    p.wins = 120;
    p.losses = 98;
    p.tag = "熟手";
    p.vip = 1;
    p.ready = true;
    peer::Room room;
    room.wealth = 300;
    room.dice = true;
    room.cap = true;
    room.number = 7;
    // Numbers are little-endian. Score 1200 (0x04B0) sits at 80, coins 35000 (0x88B8) at 96, and
    // from 152 four 32-bit counts: 10000 (0x2710), 2, 120 and 98. Wealth 300 (0x012C) sits at 234.
    // Byte 3 is command 20, byte 6 the seat given as the second argument, 226 the player's own
    // seat, 146 the room number, and 260 and 261 the two echo bytes.
    const TableFrame want = frameWith({
        {3, {20}},
        {6, {1}},
        {16, {0xD0, 0xA1, 0xD6, 0xDC}},
        {48, ascii("m3")},
        {64, {1}},
        {72, {0xBA, 0xBC, 0xD6, 0xDD}},
        {80, {0xB0, 0x04}},
        {88, {3}},
        {96, {0xB8, 0x88}},
        {112, {0xB5, 0xDA, 0xC8, 0xFD, 0xBC, 0xB6}},
        {146, {7}},
        {152, {0x10, 0x27, 0, 0, 2, 0, 0, 0, 120, 0, 0, 0, 98}},
        {168, ascii("zhou01")},
        {184, {0xCA, 0xEC, 0xCA, 0xD6}},
        {208, {1, 1}},
        {226, {2}},
        {234, {0x2C, 0x01, 0, 0, 1, 0, 1}},
        {255, {1}},
        {260, {5, 6}},
    });
    EXPECT_EQ(diff(peer::seatedFrame(p, 1, room, {5, 6}), want), "");

    // The client's own record: its account as its name; the largest multiplier; props on.
    peer::Player me;
    // The second argument is also 8 here, so byte 6 reads 8. With no name set, the account is
    // written at 16; with no figure set, the frame carries m1 at 48. Wealth 0x7FFFFFFF appears as
    // FF FF FF 7F at 234.
    me.seat = 8;
    me.account = "player7";
    me.coins = 1;
    room = {};
    room.wealth = 0x7FFFFFFF;
    room.props = true;
    const TableFrame mine = frameWith({
        {3, {20}},
        {6, {8}},
        {16, ascii("player7")},
        {48, ascii("m1")},
        {64, {1}},
        {96, {1}},
        {168, ascii("player7")},
        {226, {8}},
        {234, {0xFF, 0xFF, 0xFF, 0x7F}},
    });
    EXPECT_EQ(diff(peer::seatedFrame(me, 8, room, {0, 0}), mine), "");
}

TEST(TableFrames, ReadyDealAndDeclarationFrames) {
    // Ready frame layout: command 23, 1 at byte 15, the account from byte 16 and the echo from
    // 260.
    EXPECT_EQ(diff(peer::readyFrame("mei02", {1, 2}),
                   frameWith({{3, {23}}, {15, {1}}, {16, ascii("mei02")}, {260, {1, 2}}})),
              "");

    peer::DealSetup d;
    d.trump = 5;
    d.levels[0] = 5;
    d.levels[1] = 14;
    d.banker = 2;
    d.seconds = 20;
    d.state = 1;
    d.target = 6;
    d.key = 0x12345678;
    d.text = "测试局";
    const std::vector<peer::CardValue> hand = {
        rules::makeCard(5, 4, 37), rules::makeCard(16, 0, 107), rules::makeCard(14, 8, 51)};
    // Byte 8 is the card count 3, 9 the seconds 20, 13 the banker 2, 14 the state and 15 the
    // target; the trump and both levels lie between them. Each card takes four bytes from 16,
    // lowest first: makeCard(5, 4, 37) shows as 4, 5, 0, 37 and makeCard(16, 0, 107) as 0, 16, 0,
    // 107. The text starts at 235, and the key 0x12345678 is little-endian at 268.
    EXPECT_EQ(diff(peer::dealFrame(d, hand, {3, 4}),
                   frameWith({{3, {1}},
                              {8, {3, 20, 5, 14, 5, 2, 1, 6}},
                              {16, {4, 5, 0, 37, 0, 16, 0, 107, 8, 14, 0, 51}},
                              {235, {0xB2, 0xE2, 0xCA, 0xD4, 0xBE, 0xD6}},
                              {260, {3, 4}},
                              {268, {0x78, 0x56, 0x34, 0x12}}})),
              "");
    // 25 cards, and a text of 21 single bytes without a terminator.
    d.text = std::string(21, 'x');
    // Hand 0 of the seed 54 deal is a full hand of 25 cards.
    const auto full = peer::dealCards(54).hands[0];
    const TableFrame f = peer::dealFrame(d, full, {0, 0});
    EXPECT_EQ(f[8], 25);
    for (std::size_t i = 0; i < 25; ++i) {
        // Rebuilds each 32-bit card value from its four bytes, lowest first, to compare it with
        // the hand.
        const peer::CardValue v = static_cast<peer::CardValue>(f[16 + 4 * i]) |
                                  static_cast<peer::CardValue>(f[17 + 4 * i]) << 8 |
                                  static_cast<peer::CardValue>(f[18 + 4 * i]) << 16 |
                                  static_cast<peer::CardValue>(f[19 + 4 * i]) << 24;
        EXPECT_EQ(v, full[i]);
    }
    // Twenty-five cards end at 16 + 4·25 = 116, so that byte stays zero. The 21 text bytes fill
    // 235 to 255 and leave no room for a terminator.
    EXPECT_EQ(f[116], 0);
    EXPECT_EQ(f[235], 'x');
    EXPECT_EQ(f[255], 'x');

    struct Row {
        TableFrame got;
        Bytes bytes8to15;
    };
    // Each row gives bytes 8 to 15 of a command-10 frame. Every other byte but the command stays
    // zero, the echo included, since {0, 0} is passed. For declarations, cards, face and kind fill
    // bytes 8 to 10, then suit, banker and declarer fill 12 to 14. A turn frame puts the turn at
    // 9, the suit at 12 and the banker at 13.
    const std::vector<Row> rows = {
        {peer::declarationFrame(1, 2, 1, 4, 4, 4, true, {0, 0}), {1, 2, 1, 0, 4, 4, 4, 0}},
        {peer::declarationFrame(2, 16, 2, 10, 1, 1, false, {0, 0}), {2, 16, 2, 0, 10, 1, 1, 9}},
        {peer::turnFrame(1, 8, 4, {0, 0}), {4, 1, 0, 0, 8, 4, 0, 0}},
        {peer::noDeclarationFrame(5, 2, {0, 0}), {2, 5, 2, 0, 10, 2, 10, 0}},
    };
    for (const Row& r : rows) EXPECT_EQ(diff(r.got, frameWith({{3, {10}}, {8, r.bytes8to15}})), "");
}

TEST(TableFrames, LogLinesOfSentFrames) {
    peer::Player p;
    p.seat = 4;
    p.account = "mei02";
    p.name = "阿梅";
    p.coins = 82000;
    p.level = "第七级";
    p.vip = 3;
    p.figure = "w5";
    // describeSent reads the fields back from the frame's bytes, so a field left at its default
    // prints as stored, for example ready=0.
    EXPECT_EQ(peer::describeSent(peer::seatedFrame(p, 1, {}, {0, 0}).data()),
              "cmd=20 seat=4 account=mei02 name=阿梅 coins=82000 level=第七级 vip=3 figure=w5 "
              "ready=0");
    // A control byte in the account is printed escaped as \x01 rather than raw.
    EXPECT_EQ(peer::describeSent(peer::readyFrame("a\x01", {0, 0}).data()),
              "cmd=23 account=a\\x01 ready=1");
    peer::DealSetup d;
    d.levels[1] = 13;
    // A default DealSetup prints trump 2, banker 0, 15 seconds and key 1001. Only levels[1] was
    // changed, to 13, which prints as K.
    EXPECT_EQ(peer::describeSent(
                  peer::dealFrame(d, {rules::makeCard(10, 2, 0), rules::makeCard(15, 0, 1)}, {0, 0})
                      .data()),
              "cmd=1 cards=2 trump=2 levels=2,K banker=0 seconds=15 key=1001 hand=C10,LJ");
    EXPECT_EQ(peer::describeSent(peer::declarationFrame(1, 2, 1, 4, 4, 4, false, {0, 0}).data()),
              "cmd=10 cards=1 face=2 kind=1 suit=4 banker=4 declarer=4 offer=no");
    EXPECT_EQ(peer::describeSent(peer::turnFrame(1, 8, 4, {0, 0}).data()),
              "cmd=10 turn=1 suit=8 banker=4");
    EXPECT_EQ(peer::describeSent(peer::noDeclarationFrame(2, 1, {0, 0}).data()),
              "cmd=10 nobody=declared banker=1");
}

// ---------------------------------------------------------------------------------------------
// A script run on the virtual clock

peer::TableFrame clientFrame(int cmd, std::initializer_list<std::pair<std::size_t, int>> set) {
    // The command goes in byte 3, and each given byte is set after truncation to eight bits; all
    // others stay zero.
    TableFrame f{};
    f[3] = static_cast<std::uint8_t>(cmd);
    for (auto [at, v] : set) f[at] = static_cast<std::uint8_t>(v);
    return f;
}

// The client's declaration of `cards` cards of `suit` (its declare buttons' frame).
peer::TableFrame clientDeclaration(int cards, int suit, int kind) {
    // Seat 1 goes at byte 6, the count at 8, face 2 at 9, the kind at 10, the suit at 12, and 1 at
    // bytes 13 and 14. The refusal tests alter byte 6 or the kind.
    return clientFrame(10, {{6, 1}, {8, cards}, {9, 2}, {10, kind}, {12, suit}, {13, 1}, {14, 1}});
}

// Runs one TableRun on a virtual clock: nothing falls due until rt.advance moves time on. Each
// frame the table sends is kept together with the virtual time it was sent at.
struct VirtualTable : ::testing::Test {
    platform::VirtualRuntime rt;
    struct Sent {
        std::int64_t at;
        TableFrame frame;
    };
    std::vector<Sent> sent;
    std::vector<std::string> log;
    // start replaces any earlier table, while sent and log keep growing across starts.
    std::unique_ptr<peer::TableRun> table;
    std::int64_t t0 = 0;

    void start(const std::string& text) {
        auto script = std::make_shared<peer::Script>(parsed(text));
        table = std::make_unique<peer::TableRun>(
            rt, script, "player7", peer::Echo{7, 9},
            [this](const TableFrame& f) {
                sent.push_back({rt.nowMs(), f});
            },
            [this](const std::string& l) { log.push_back(l); });
        // t0 is read before start because 0ms steps already send during start itself.
        t0 = rt.nowMs();
        table->start();
    }
    // Hands the frame's bytes to the table as if they had been read from the client.
    void client(const TableFrame& f) { table->onFrame(f.data()); }
    bool logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // Collects the command byte (byte 3) of every frame sent from index from onwards.
    std::vector<int> commands(std::size_t from = 0) const {
        std::vector<int> out;
        for (std::size_t i = from; i < sent.size(); ++i) out.push_back(sent[i].frame[3]);
        return out;
    }
};

// Seed 54 gives across one 2 of hearts and two 2 of spades, and gives the client two 2 of clubs.
// The declare steps and the client's declarations below depend on those holdings.
const char* const kTimedScript = R"(seed 54
0ms     seat
300ms   ready
0ms     await-ready timeout=15000
1000ms  deal trump=2 key=77
2000ms  declare seat=across suit=hearts
0ms     await-declaration timeout=5000
500ms   declare seat=across suit=spades cards=2
500ms   turn seat=me
0ms     await-declaration
)";

TEST_F(VirtualTable, PlaysTheScriptWithItsWaitsAndAnswersTheClient) {
    start(kTimedScript);
    const peer::Script script = parsed(kTimedScript);
    // Seated at once: the client first, then left, across, right.
    ASSERT_EQ(commands(), (std::vector<int>{20, 20, 20, 20}));
    // The client's record as the table builds it: the script's me line with the login account
    // filled in.
    peer::Player me = script.me;
    me.account = "player7";
    EXPECT_EQ(diff(sent[0].frame, peer::seatedFrame(me, 1, script.room, {7, 9})), "");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            diff(sent[1 + i].frame, peer::seatedFrame(script.others[i], 1, script.room, {7, 9})),
            "");
    // Byte 16 holds the name; the built-in me has an empty name, so the account player7 appears
    // there.
    EXPECT_EQ(sent[0].frame[16], 'p') << "the client's account is its name";

    // The ready step waits 300 ms. At 299 nothing more has been sent; at 300 the three ready
    // frames go out, one per other seat.
    rt.advance(299);
    EXPECT_EQ(sent.size(), 4u);
    rt.advance(1);
    ASSERT_EQ(commands(4), (std::vector<int>{23, 23, 23}));
    EXPECT_EQ(diff(sent[4].frame, peer::readyFrame("zhou01", {7, 9})), "");
    EXPECT_EQ(diff(sent[6].frame, peer::readyFrame("chen03", {7, 9})), "");
    EXPECT_EQ(sent[6].at - t0, 300);

    // Waiting for the client's ready: nothing for ten seconds; its ready is answered with its
    // own mark, and the deal follows a second later.
    rt.advance(10000);
    EXPECT_EQ(sent.size(), 7u);
    // Command 24 gets no answer. Command 16 with byte 15 set is the client's ready, and it comes
    // back as a ready frame with the client's own account.
    client(clientFrame(24, {{6, 1}}));
    EXPECT_EQ(sent.size(), 7u) << "a keep-alive is not answered";
    client(clientFrame(16, {{6, 1}, {15, 1}}));
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(diff(sent[7].frame, peer::readyFrame("player7", {7, 9})), "");
    // The deal's 1000 ms count from the moment the await ended, which was the client's ready.
    rt.advance(999);
    EXPECT_EQ(sent.size(), 8u);
    rt.advance(1);
    ASSERT_EQ(sent.size(), 9u);
    // The client is sent only hands[0]. The other hands and the kitty appear only in the log.
    // Hands are in seat order 1, 2, 4, 8, so seat 4's hand is hands[2].
    const auto cards = peer::dealCards(54);
    EXPECT_EQ(diff(sent[8].frame, peer::dealFrame(script.steps[3].deal, cards.hands[0], {7, 9})),
              "");
    // key=77 fills the lowest byte of the little-endian key field at 268.
    EXPECT_EQ(sent[8].frame[268], 77);
    EXPECT_TRUE(logged("hand seat=4 " + peer::cardsText(cards.hands[2])));
    EXPECT_TRUE(logged("kitty " + peer::cardsText(cards.kitty)));

    // Across declares one 2 of hearts; the first hand's banker follows the declarer.
    rt.advance(2000);
    ASSERT_EQ(sent.size(), 10u);
    EXPECT_EQ(diff(sent[9].frame, peer::declarationFrame(1, 2, 1, 4, 4, 4, true, {7, 9})), "");

    // The client overturns it with its pair of 2 of clubs: reported back with the client as
    // the declarer and banker.
    client(clientDeclaration(2, 2, 2));
    // The accepted declaration ends the await-declaration, so the next step's 500 ms start
    // counting now.
    ASSERT_EQ(sent.size(), 11u);
    EXPECT_EQ(diff(sent[10].frame, peer::declarationFrame(2, 2, 2, 2, 1, 1, true, {7, 9})), "");
    EXPECT_TRUE(logged("client declares cards=2 suit=2 accepted"));
    // Across's spades pair beats it half a second later, then the client's turn.
    rt.advance(500);
    ASSERT_EQ(sent.size(), 12u);
    // The table takes this step because the client declared in between, so across's own single
    // heart is no longer the declaration in force. A spades pair beats the clubs pair.
    EXPECT_EQ(diff(sent[11].frame, peer::declarationFrame(2, 2, 2, 8, 4, 4, true, {7, 9})), "");
    rt.advance(500);
    ASSERT_EQ(sent.size(), 13u);
    // turn seat=me becomes turnFrame(1, 8, 4): the turn flag, the spades suit now in force and
    // banker 4.
    EXPECT_EQ(diff(sent[12].frame, peer::turnFrame(1, 8, 4, {7, 9})), "");
    EXPECT_FALSE(table->finished());
    // The client passes: the script is done.
    client(clientFrame(10, {{6, 1}, {11, 4}, {13, 4}, {14, 4}}));
    EXPECT_EQ(sent.size(), 13u);
    EXPECT_TRUE(logged("client passes"));
    EXPECT_TRUE(table->finished());
    EXPECT_TRUE(logged("script done"));
    // Once the run is finished, no timer remains to send anything.
    rt.advance(60000);
    EXPECT_EQ(sent.size(), 13u);
}

TEST_F(VirtualTable, WaitsTimeOutAndAStandInDeclarationOvertakenIsSkipped) {
    start(kTimedScript);
    // The await begins at 300 ms and times out 15000 ms later. At 14999 nothing more has been
    // sent; at 15000 it times out and the deal's 1000 ms begin.
    rt.advance(300 + 14999);
    EXPECT_EQ(sent.size(), 7u);
    rt.advance(1);
    EXPECT_TRUE(logged("await-ready timed out"));
    rt.advance(1000 + 2000);
    ASSERT_EQ(commands(7), (std::vector<int>{1, 10}));
    // No declaration from the client within 5 s: across may not turn its heart into a
    // spades pair, so that step is skipped; the client's turn follows.
    rt.advance(5000 + 500);
    EXPECT_TRUE(logged("await-declaration timed out"));
    EXPECT_TRUE(logged("declare skipped: the declarer may only turn its single card"));
    // The skipped step sends nothing, and the following turn step's 500 ms still run.
    EXPECT_EQ(sent.size(), 9u);
    rt.advance(500);
    ASSERT_EQ(sent.size(), 10u);
    // Across's single heart is still in force, so the turn frame names suit 4.
    EXPECT_EQ(diff(sent[9].frame, peer::turnFrame(1, 4, 4, {7, 9})), "");
}

TEST_F(VirtualTable, RefusedDeclarationsAreNotAnswered) {
    // Four awaits follow across's heart. Each client declaration, whether taken or refused, ends
    // one await, so the four client frames after the heart end all four.
    start(
        "seed 54\n0ms deal\n0ms await-declaration\n0ms declare seat=across suit=hearts\n"
        "0ms await-declaration\n0ms await-declaration\n0ms await-declaration\n"
        "0ms await-declaration\n");
    ASSERT_EQ(commands(), (std::vector<int>{1}));
    // The client holds no pair of 2 of spades.
    client(clientDeclaration(2, 8, 2));
    EXPECT_TRUE(logged("refused: the seat holds 0 of the 2 cards"));
    // The await ended all the same; across declared its heart.
    ASSERT_EQ(commands(), (std::vector<int>{1, 10}));
    // A single 2 of clubs does not overturn a declaration; a wrong seat or kind is refused.
    client(clientDeclaration(1, 2, 1));
    EXPECT_TRUE(logged("refused: only a pair overturns"));
    TableFrame wrongSeat = clientDeclaration(2, 2, 2);
    wrongSeat[6] = 2;
    client(wrongSeat);
    // Byte 6 must name the client's own seat, 1.
    EXPECT_TRUE(logged("refused: byte 6 names seat 2"));
    client(clientDeclaration(2, 2, 0));
    EXPECT_TRUE(logged("refused: kind 0"));
    // Refusals are only logged, so the sent frames are still just the deal and across's heart.
    EXPECT_EQ(sent.size(), 2u);
    // The pair of clubs is taken; the script is done.
    client(clientDeclaration(2, 2, 2));
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_TRUE(table->finished());
}

TEST_F(VirtualTable, ReadyBeforeTheAwaitAndDeclarationsBeforeADeal) {
    // The await-ready falls due at 100 ms. The client's ready sent before then is answered at once
    // and remembered for the await.
    start(
        "0ms seat\n100ms await-ready\n0ms deal banker=right seconds=9\n"
        "0ms no-declaration\n");
    // Before the deal the client holds no cards, so any declaration is refused.
    client(clientDeclaration(1, 4, 1));
    EXPECT_TRUE(logged("refused: no hand is dealt"));
    // Command 16 with byte 14 set is logged as leaving and gets no answer; the list below has a
    // single 23, the answer to the ready.
    client(clientFrame(16, {{6, 1}, {14, 1}}));
    EXPECT_TRUE(logged("client leaves"));
    client(clientFrame(16, {{6, 1}, {15, 1}}));
    ASSERT_EQ(commands(), (std::vector<int>{20, 20, 20, 20, 23}));
    // With the ready already in, the deal and the no-declaration follow at the same virtual
    // moment.
    rt.advance(100);
    EXPECT_TRUE(logged("await-ready: the client is ready already"));
    ASSERT_EQ(commands(5), (std::vector<int>{1, 10}));
    // seconds=9 lands at byte 9. banker=right means seat 8 for a client at seat 1, and it lands at
    // byte 13.
    EXPECT_EQ(sent[5].frame[9], 9);
    EXPECT_EQ(sent[5].frame[13], 8);
    EXPECT_EQ(diff(sent[6].frame, peer::noDeclarationFrame(2, 8, {7, 9})), "");
    client(clientDeclaration(2, 2, 2));
    EXPECT_TRUE(logged("refused: declaring is over"));
    EXPECT_TRUE(table->finished());
}

TEST_F(VirtualTable, TheSameSeedDealsTheSameHandEveryRun) {
    // A lone deal step sends one frame per start, so the three starts leave three frames to
    // compare.
    const std::string text = "seed 31\n0ms deal\n";
    start(text);
    start(text);
    start("seed 32\n0ms deal\n");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(diff(sent[0].frame, sent[1].frame), "");
    EXPECT_NE(diff(sent[0].frame, sent[2].frame), "");
}

// ---------------------------------------------------------------------------------------------
// Over loopback: the server in process against a raw TCP client

struct LoopbackTable : ::testing::Test {
    // PollRuntime drives real sockets, and runUntil keeps it running until the condition holds or
    // the wait ends.
    platform::PollRuntime rt;
    std::vector<std::string> log;
    std::unique_ptr<peer::Server> server;
    platform::PosixSocket sock{rt};
    Bytes got;

    // Reads a script from the scripts folder and starts the server with echo bytes 0x11, 0x22. It
    // then connects the raw socket to the port the server reports. got gathers every byte
    // received, however TCP splits or joins the frames.
    void startServer(const std::string& scriptFile) {
        peer::ServerOptions o;
        o.echo[0] = 0x11;
        o.echo[1] = 0x22;
        auto script = std::make_shared<peer::Script>();
        peer::ScriptError e;
        ASSERT_TRUE(
            peer::loadScriptFile(std::string(RAVOLT_SERVER_SCRIPTS) + "/" + scriptFile, *script, e))
            << e.message;
        o.script = script;
        server = std::make_unique<peer::Server>(rt, o,
                                                [this](const std::string& l) { log.push_back(l); });
        ASSERT_TRUE(server->start());
        sock.onDataArrival = [&](const std::uint8_t* d, std::size_t n) {
            got.insert(got.end(), d, d + n);
        };
        ASSERT_TRUE(nettest::connectLoopback(rt, sock, server->port()));
    }
    void send(const TableFrame& f) { sock.SendData(f.data(), f.size()); }
    // Frame i is bytes 272·i up to 272·(i+1) of the stream; waitFrames must already have seen that
    // many bytes.
    TableFrame frame(std::size_t i) const {
        TableFrame f{};
        std::copy(got.begin() + static_cast<std::ptrdiff_t>(272 * i),
                  got.begin() + static_cast<std::ptrdiff_t>(272 * (i + 1)), f.begin());
        return f;
    }
    // Waits until n whole 272-byte frames have arrived.
    bool waitFrames(std::size_t n) {
        return rt.runUntil([&] { return got.size() >= 272 * n; }, support::kOutcomeWaitMs);
    }
    bool logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

TEST_F(LoopbackTable, SeatsDealsAndDeclaresWithAClientOnTheWire) {
    startServer("declare-duel.txt");
    // The login is command 18 with 1 at byte 14 and the account from byte 16.
    TableFrame login = clientFrame(18, {{14, 1}});
    const std::string account = "player7";
    std::copy(account.begin(), account.end(), login.begin() + 16);
    send(login);
    // The login reply, four seated frames, the deal, across's heart; then the wait.
    ASSERT_TRUE(waitFrames(7));
    // The login reply is command 18 with result 1 at byte 15.
    EXPECT_EQ(frame(0)[3], 18);
    EXPECT_EQ(frame(0)[15], 1);
    const std::vector<std::string> accounts = {"player7", "zhou01", "mei02", "chen03"};
    // All four seated frames are addressed to the client at seat 1 (byte 6) and name seats 1, 2, 4
    // and 8 at byte 226, in that order.
    for (int i = 0; i < 4; ++i) {
        const TableFrame f = frame(1 + i);
        SCOPED_TRACE(i);
        EXPECT_EQ(f[3], 20);
        EXPECT_EQ(f[6], 1);
        EXPECT_EQ(f[226], 1 << i);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[168])), accounts[i]);
        EXPECT_EQ(f[255], 1);
        EXPECT_EQ(f[260], 0x11);
        EXPECT_EQ(f[261], 0x22);
    }
    // 小周 on the left, exactly.
    const peer::Script script = peer::defaultScript();
    // Frame 2 must equal the built-in table's first other record, built with a default room.
    EXPECT_EQ(diff(frame(2), peer::seatedFrame(script.others[0], 1, {}, {0x11, 0x22})), "");
    const auto hand = peer::dealCards(54).hands[0];
    peer::DealSetup deal;
    // The deal frame must equal one built from a default DealSetup and the seed 54 client hand.
    EXPECT_EQ(diff(frame(5), peer::dealFrame(deal, hand, {0x11, 0x22})), "");
    EXPECT_EQ(diff(frame(6), peer::declarationFrame(1, 2, 1, 4, 4, 4, true, {0x11, 0x22})), "");

    // The client's pair of trump-rank cards, found in its hand.
    int pairSuit = 0;
    // Rather than assume a suit, the loop counts the hand's cards that pass the check for each
    // suit flag and keeps the suit with exactly two.
    for (int suit : {1, 2, 4, 8})
        if (std::count_if(hand.begin(), hand.end(), [&](peer::CardValue c) {
                return rules::pm(c) == 2 && rules::hs(c) == suit;
            }) == 2)
            pairSuit = suit;
    ASSERT_NE(pairSuit, 0);
    send(clientDeclaration(2, pairSuit, 2));
    // Answered, then across's spades pair and the client's turn.
    ASSERT_TRUE(waitFrames(10));
    EXPECT_EQ(diff(frame(7), peer::declarationFrame(2, 2, 2, pairSuit, 1, 1, true, {0x11, 0x22})),
              "");
    EXPECT_EQ(diff(frame(8), peer::declarationFrame(2, 2, 2, 8, 4, 4, true, {0x11, 0x22})), "");
    EXPECT_EQ(diff(frame(9), peer::turnFrame(1, 8, 4, {0x11, 0x22})), "");
    // A command-10 frame with nothing but the seat byte set is also taken as a pass.
    send(clientFrame(10, {{6, 1}}));
    ASSERT_TRUE(rt.runUntil([&] { return logged("script done"); }, support::kOutcomeWaitMs));
    // The pass gets no answer, so exactly ten frames arrived.
    EXPECT_EQ(got.size(), 272u * 10);
    // One line per frame sent, with its main fields.
    EXPECT_TRUE(logged("sent client=1 cmd=20 seat=2 account=zhou01 name=小周"));
    EXPECT_TRUE(
        logged("sent client=1 cmd=1 cards=25 trump=2 levels=2,2 banker=0 seconds=15 "
               "key=1001 hand=" +
               peer::cardsText(hand)));
    EXPECT_TRUE(logged("sent client=1 cmd=10 turn=1 suit=8 banker=4"));
    EXPECT_TRUE(logged("table client=1 client passes"));
}

TEST_F(LoopbackTable, NoTableWithoutASuccessfulLogin) {
    peer::ServerOptions o;
    // Login result 3 is not a success, so no table should be seated after the login reply.
    o.loginResult = 3;
    o.script = std::make_shared<peer::Script>(parsed("0ms seat\n"));
    server =
        std::make_unique<peer::Server>(rt, o, [this](const std::string& l) { log.push_back(l); });
    ASSERT_TRUE(server->start());
    sock.onDataArrival = [&](const std::uint8_t* d, std::size_t n) {
        got.insert(got.end(), d, d + n);
    };
    ASSERT_TRUE(nettest::connectLoopback(rt, sock, server->port()));
    send(clientFrame(18, {{14, 1}}));
    ASSERT_TRUE(waitFrames(1));
    // The keep-alive serves as a marker. Once the server has logged it, everything sent before it
    // has been read, so the byte count below is final.
    send(clientFrame(24, {}));
    ASSERT_TRUE(rt.runUntil([&] { return logged("cmd=24"); }, support::kOutcomeWaitMs));
    // Only the login reply arrived.
    EXPECT_EQ(got.size(), 272u);
    EXPECT_FALSE(logged("table client="));
}

// ---------------------------------------------------------------------------------------------
// The real program

// Runs a program to its end (at most 10 s); its status and its standard error.
std::pair<int, std::string> runToEnd(const std::vector<std::string>& argv) {
    // Standard error goes to a pipe, while standard output and input are tied to /dev/null, so
    // only standard error is read back.
    int err[2];
    if (::pipe(err) != 0)
        return {-1, ""};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn treats args[0] as a path and does not search PATH; the child inherits this
    // process's environment.
    const int rc = ::posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(err[1]);
    std::string text;
    bool ended = false;  // its standard error closed: the program has ended
    if (rc == 0) {
        pollfd p{err[0], POLLIN, 0};
        char buf[512];
        // Each poll waits up to 10 s for more output. A read returning 0 means every write end is
        // closed, which is taken as the program having ended.
        while (::poll(&p, 1, 10000) > 0) {
            const ssize_t n = ::read(err[0], buf, sizeof buf);
            if (n <= 0) {
                ended = n == 0;
                break;
            }
            text.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(err[0]);
    if (rc != 0)
        return {-1, text};
    if (!ended)
        ::kill(pid, SIGKILL);  // still running: not what a bad script should do
    int status = -1;
    ::waitpid(pid, &status, 0);
    // The status is the exit code only when the program ended and exited normally. A failed spawn,
    // a kill or a signal yields -1.
    return {ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(TableProgram, ABadScriptStopsTheServerWithTheLine) {
    nettest::TempDir dir;
    const std::string bad = dir.path + "/bad.txt";
    std::ofstream(bad) << "seed 3\n# fine so far\n0ms seat\n0ms deal trump=1\n";
    auto [status, err] = runToEnd({RAVOLT_SERVER_PATH, "--port", "0", "--script", bad});
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err, "ravolt-server: " + bad + ":4: trump=1: a number from 2 to 14 is expected\n");
    // A script file that cannot be read and a --script with no value also end with status 2.
    std::tie(status, err) = runToEnd({RAVOLT_SERVER_PATH, "--script", dir.path + "/none.txt"});
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("cannot read the script"), std::string::npos) << err;
    std::tie(status, err) = runToEnd({RAVOLT_SERVER_PATH, "--script"});
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("--script needs a value"), std::string::npos) << err;
}

TEST(TableProgram, PlaysTheQuickDealForARawClient) {
    platform::PollRuntime rt;
    // nettest::Child runs the real server program and gathers its output lines.
    nettest::Child server{rt};
    ASSERT_TRUE(server.start({RAVOLT_SERVER_PATH, "--port", "0", "--script",
                              std::string(RAVOLT_SERVER_SCRIPTS) + "/quick-deal.txt"}));
    // The first complete line is the listening line, and the port follows its first ten
    // characters, "listening ". Port 0 leaves the choice of port to the system.
    ASSERT_TRUE(rt.runUntil([&] { return server.hasLine("\n"); }, support::kOutcomeWaitMs));
    const int port = std::stoi(server.lines("listening ").at(0).substr(10));
    platform::PosixSocket sock{rt};
    Bytes got;
    sock.onDataArrival = [&](const std::uint8_t* d, std::size_t n) {
        got.insert(got.end(), d, d + n);
    };
    ASSERT_TRUE(nettest::connectLoopback(rt, sock, port));
    // The account is the single byte q at 16, which the log then shows as both account and name.
    TableFrame login = clientFrame(18, {{14, 1}, {16, 'q'}});
    sock.SendData(login.data(), login.size());
    // Login reply, four seated frames and three ready marks; then the table waits.
    ASSERT_TRUE(rt.runUntil([&] { return got.size() >= 272 * 8; }, support::kOutcomeWaitMs));
    TableFrame ready = clientFrame(16, {{6, 1}, {15, 1}});
    sock.SendData(ready.data(), ready.size());
    // After the client's ready come the echoed ready, the deal and the no-declaration frame,
    // eleven frames in all.
    ASSERT_TRUE(rt.runUntil([&] { return server.hasLine("script done") && got.size() >= 272 * 11; },
                            support::kOutcomeWaitMs))
        << server.output;
    EXPECT_EQ(got.size(), 272u * 11);
    const auto sent = server.lines("sent client=1 ");
    ASSERT_EQ(sent.size(), 11u) << server.output;
    EXPECT_EQ(sent[0], "sent client=1 cmd=18 result=1");
    EXPECT_EQ(sent[1].rfind("sent client=1 cmd=20 seat=1 account=q name=q coins=20000", 0), 0u);
    EXPECT_EQ(sent[4].rfind("sent client=1 cmd=20 seat=8 account=chen03", 0), 0u);
    EXPECT_EQ(sent[5], "sent client=1 cmd=23 account=zhou01 ready=1");
    EXPECT_EQ(sent[8], "sent client=1 cmd=23 account=q ready=1");
    // 305419896 is 0x12345678, and the hand is the one dealCards(7) deals for seat 1.
    EXPECT_EQ(sent[9],
              "sent client=1 cmd=1 cards=25 trump=5 levels=5,K banker=2 seconds=20 "
              "key=305419896 hand=" +
                  peer::cardsText(peer::dealCards(7).hands[0]));
    EXPECT_EQ(sent[10], "sent client=1 cmd=10 nobody=declared banker=2");
    // Two frames were received from the client: the login and the ready.
    EXPECT_EQ(server.lines("recv client=1 ").size(), 2u);
    // The deal text on the wire.
    EXPECT_EQ(got[272 * 9 + 235], 0xB2);
    server.stop();
}

}  // namespace
