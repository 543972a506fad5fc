// The stand-in server's scripted hand: the script reader's hand lines, the hand played on
// paper, the exact bytes of the kitty, bury, trick, result and continue frames, the checks of
// the client's frames, and whole hands on the virtual clock against a raw client that keeps
// its cards from the table's frames alone and plays as the client's rules make it play.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "client_frames.h"
#include "deck.h"
#include "hand.h"
#include "net/net_support.h"
#include "net/process_support.h"
#include "net/raw_client.h"
#include "net/script_support.h"
#include "platform/poll_runtime.h"
#include "platform/posix_socket.h"
#include "platform/virtual_runtime.h"
#include "rules/hint.h"
#include "rules/sort.h"
#include "script.h"
#include "support/waits.h"
#include "table_frames.h"
#include "table_run.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using nettest::diff;
using nettest::le32;
using nettest::parsed;
using nettest::RawClient;
using peer::CardValue;
using peer::TableFrame;

// Parses one card name through peer::cardFromText. A name it refuses fails the running test with
// that name attached, but the test goes on, and the function returns whatever c holds, which
// starts at 0.
CardValue card(const char* text) {
    CardValue c = 0;
    EXPECT_TRUE(peer::cardFromText(text, c)) << text;
    return c;
}

// Keeps the order of the names given. Each name goes through card() on its own, so every bad name
// in a list is reported, not just the first.
std::vector<CardValue> cards(std::initializer_list<const char*> texts) {
    std::vector<CardValue> out;
    for (const char* t : texts) out.push_back(card(t));
    return out;
}

// A frame of zeros but for the given runs of bytes.
[[maybe_unused]] TableFrame frameWith(std::initializer_list<std::pair<std::size_t, Bytes>> runs) {
    // Starts from a value-initialised frame, so every byte that no run names is zero. Runs are
    // written in list order, so where two runs overlap, the later one wins.
    TableFrame f{};
    for (const auto& [at, bytes] : runs)
        for (std::size_t i = 0; i < bytes.size(); ++i) f[at + i] = bytes[i];
    return f;
}

// Scripts are read from the RAVOLT_SERVER_SCRIPTS directory. A file that cannot be opened gives an
// empty string, not an error.
std::string readFile(const std::string& file) {
    std::ifstream in(std::string(RAVOLT_SERVER_SCRIPTS) + "/" + file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads through the same reader as the server. On failure the test records the script line and
// message but still returns the Script, so later checks run on whatever was read.
peer::Script loaded(const std::string& file) {
    peer::Script s;
    peer::ScriptError e;
    EXPECT_TRUE(peer::loadScriptFile(std::string(RAVOLT_SERVER_SCRIPTS) + "/" + file, s, e))
        << e.line << ": " << e.message;
    return s;
}

// ---------------------------------------------------------------------------------------------
// The script reader's hand lines

// Seed 3, trump rank 2, the client banker, spades declared: the client's 33 cards sort to
// C2,D2,SA,SJ,S8,S5,S3,S3,HK,HQ,HJ,H10,H9,H8,H8,H7,H6,H6,CJ,C8,C7,C6,C6,C5,C3,DJ,D9,D8,D7,D6,
// D5,D4,D4; after the bury of the last eight its hint leads C3. The player on the right holds
// C9 (and no H2), across CJ, on the left CQ.
const std::string kHandHead =
    "seed 3\n"
    "0ms deal banker=me\n"
    "0ms declare seat=right suit=spades\n"
    "0ms await-declaration expect=pass\n"
    "0ms kitty\n"
    "0ms await-bury\n"
    "0ms start-tricks\n";

// Each timed line becomes one step and the seed line becomes none, so the fourteen lines give
// thirteen steps, checked kind by kind.
TEST(HandScript, ReadsTheHandLinesAndPlaysThemOnPaper) {
    const peer::Script s = parsed(R"(seed 3
0ms     deal banker=me
5ms     declare seat=right suit=spades
0ms     await-declaration expect=pass timeout=2000
0ms     kitty banker=me seconds=12
0ms     await-bury cards=DJ,D9,D8,D7,D6,D5,D4,D4 timeout=3000ms
0ms     start-tricks seconds=6
0ms     await-play cards=CJ,C8,C3 forced=C3 timeout=4000
10ms    play seat=right cards=C9
10ms    play seat=across cards=CJ
10ms    play seat=left cards=CQ winner=left
10ms    play seat=left cards=D8
0ms     await-play
0ms     continue shuffle=yes offer=yes
)");
    using K = peer::StepKind;
    // The three plays after the throw end the first trick (the third names its winner), and the
    // fourth play leads the second trick. The await-play after it is the client's follow.
    const std::vector<K> kinds = {K::Deal,      K::Declare,   K::AwaitDeclaration,
                                  K::Kitty,     K::AwaitBury, K::StartTricks,
                                  K::AwaitPlay, K::Play,      K::Play,
                                  K::Play,      K::Play,      K::AwaitPlay,
                                  K::Continue};
    ASSERT_EQ(s.steps.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(s.steps[i].kind, kinds[i]) << i;
    // The deal plans the hand because later lines play it out. A deal followed only by an
    // await-declaration does not, as DefaultsOfTheHandLines shows.
    EXPECT_TRUE(s.steps[0].plansHand);
    // "pass" is read as peer::kExpectPass, and the bare timeout number is taken as milliseconds.
    EXPECT_EQ(s.steps[2].expect, peer::kExpectPass);
    EXPECT_EQ(s.steps[2].timeoutMs, 2000);
    // banker=me becomes seat flag 1. Further down, seat=right becomes 8 and winner=left becomes 2.
    EXPECT_EQ(s.steps[3].banker, 1);
    EXPECT_EQ(s.steps[3].seconds, 12);
    EXPECT_EQ(peer::cardsText(s.steps[4].want), "DJ,D9,D8,D7,D6,D5,D4,D4");
    // "3000ms" and the bare "2000" above both come out as milliseconds, so the unit suffix is
    // optional.
    EXPECT_EQ(s.steps[4].timeoutMs, 3000);
    EXPECT_EQ(s.steps[5].seconds, 6);
    const peer::Step& thrown = s.steps[6];
    EXPECT_EQ(peer::cardsText(thrown.want), "CJ,C8,C3");
    EXPECT_EQ(peer::cardsText(thrown.forced), "C3");
    // The hint of a throw step is the forced card, C3. This matches the note on kHandHead that
    // after the bury the client's hint leads C3.
    EXPECT_EQ(peer::cardsText(thrown.hint), "C3");
    EXPECT_EQ(thrown.timeoutMs, 4000);
    // Step 7 is the first play line, whose seat is the right.
    EXPECT_EQ(s.steps[7].seat, 8);
    // Step 9 is the third play, the last of the trick, and the only one that names a winner.
    EXPECT_EQ(s.steps[9].winner, 2);
    // Without cards the client is expected to play its hint: the left leads D8, the client
    // holds no diamond and plays its first card of the hand's order.
    EXPECT_TRUE(s.steps[11].listed.empty());
    // With no cards listed, want is filled from the hint, so the client is expected to play
    // exactly its hint: here one card.
    EXPECT_EQ(peer::cardsText(s.steps[11].want), peer::cardsText(s.steps[11].hint));
    EXPECT_EQ(s.steps[11].want.size(), 1u);
    EXPECT_TRUE(s.steps[12].shuffle);
    EXPECT_TRUE(s.steps[12].offerSeat);

    // The result of a whole hand, with its settings.
    std::string text = readFile("hand-client-banker.txt");
    // The file must contain this text. If it does not, find returns npos and replace throws
    // std::out_of_range, which fails the test with an exception rather than a check.
    const std::string plain = "result base=100";
    text.replace(text.find(plain), plain.size(),
                 "result base=300 mode=0 state=2 currency=2 cap=yes");
    // Only the result line's settings are changed. The rest of the whole-hand script is parsed as
    // it stands in the file.
    const peer::Script whole = parsed(text);
    auto result = std::find_if(whole.steps.begin(), whole.steps.end(),
                               [](const peer::Step& st) { return st.kind == K::Result; });
    ASSERT_NE(result, whole.steps.end());
    // base is read as an unsigned value; mode, state and currency as small integers; and cap from
    // yes.
    EXPECT_EQ(result->result.base, 300u);
    EXPECT_EQ(result->result.mode, 0);
    EXPECT_EQ(result->result.state, 2);
    EXPECT_EQ(result->result.currency, 2);
    EXPECT_TRUE(result->result.cap);
}

// Every line leaves out its keys, so each check below reads a default the reader fills in.
TEST(HandScript, DefaultsOfTheHandLines) {
    // The client declares its 2 of clubs and so becomes the first hand's banker.
    const peer::Script s = parsed(
        "seed 3\n0ms deal\n0ms await-declaration expect=clubs\n0ms kitty\n0ms await-bury\n"
        "0ms start-tricks\n0ms continue\n");
    // The seed line gives no step, so six timed lines give six steps.
    ASSERT_EQ(s.steps.size(), 6u);
    // expect=clubs without cards= means a declaration of one card.
    EXPECT_EQ(s.steps[1].expect, peer::kClubs);
    EXPECT_EQ(s.steps[1].expectCards, 1);
    // -1 stands for "not fixed by the line": the kitty goes to whoever the declarations made
    // banker.
    EXPECT_EQ(s.steps[2].banker, -1) << "the banker the declarations made";
    // A kitty line without seconds= gives 30 seconds; a start-tricks line without it (step 4)
    // gives 15.
    EXPECT_EQ(s.steps[2].seconds, 30);
    // The last eight of the client's 33 cards, sorted with clubs as trumps: its diamonds.
    EXPECT_EQ(peer::cardsText(s.steps[3].want), "DJ,D9,D8,D7,D6,D5,D4,D4");
    EXPECT_EQ(s.steps[4].seconds, 15);
    // A continue line without keys turns both shuffle and offer off.
    EXPECT_FALSE(s.steps[5].shuffle);
    EXPECT_FALSE(s.steps[5].offerSeat);
    // A stand-in banker buries the kitty it took when its line names no cards.
    const peer::Script left = parsed(
        "seed 3\n0ms deal\n0ms declare seat=left suit=hearts\n"
        "0ms await-declaration expect=pass\n0ms kitty\n0ms bury\n");
    // With no bury cards named, the left, as banker, buries exactly the kitty that dealCards(3)
    // set aside.
    EXPECT_EQ(peer::cardsText(left.steps[4].want), peer::cardsText(peer::dealCards(3).kitty));
    // A deal that plays no hand takes any declaration.
    EXPECT_FALSE(parsed("seed 3\n0ms deal\n0ms await-declaration\n").steps[0].plansHand);
}

// Each row gives a script, the line number the reader must blame, and a piece of its message.
TEST(HandScript, ABadHandLineIsReportedWithItsNumber) {
    const std::string head = kHandHead;  // lines 1..7
    const std::string throwAt8 = head + "0ms await-play cards=CJ,C8,C3 forced=C3\n";
    const std::vector<nettest::Refused> rows = {
        {"0ms kitty banker=me\n", 1, "no deal comes before it"},
        {"seed 3\n0ms deal\n0ms kitty\n", 3, "no banker is known here"},
        {"seed 3\n0ms deal banker=me\n0ms await-declaration\n0ms kitty\n", 3,
         "the trump must be known"},
        {"seed 3\n0ms deal banker=me\n0ms await-declaration expect=spades cards=2\n", 3,
         "the client cannot declare so"},
        {"seed 3\n0ms deal\n0ms await-declaration cards=2\n", 3, "cards= goes with expect="},
        {"seed 3\n0ms deal\n0ms await-declaration expect=pass cards=1\n", 3,
         "cards= goes with a declaration"},
        {"seed 3\n0ms deal\n0ms await-declaration expect=trumps\n", 3, "expect=trumps"},
        {"seed 3\n0ms deal\n0ms kitty banker=me seconds=256\n", 3, "seconds=256"},
        {"seed 3\n0ms deal\n0ms kitty banker=me\n0ms kitty\n", 4, "the kitty is given already"},
        {"seed 3\n0ms deal banker=me\n0ms await-bury\n", 3, "no kitty waits to be buried"},
        {"seed 3\n0ms deal\n0ms kitty banker=me\n0ms bury\n", 4,
         "the client is the banker (await-bury waits for it)"},
        {"seed 3\n0ms deal\n0ms kitty banker=left\n0ms await-bury\n", 4,
         "the client is not the banker"},
        {"seed 3\n0ms deal\n0ms kitty banker=left\n0ms bury cards=CQ,C10,C9,C5,C4,DQ,D9\n", 4,
         "eight cards are buried, not 7"},
        {"seed 3\n0ms deal\n0ms kitty banker=left\n0ms bury cards=CQ,C10,C9,C5,C4,DQ,D9,BJ\n", 4,
         "does not hold"},
        {"seed 3\n0ms deal\n0ms kitty banker=left\n0ms bury cards=CQ,C10,C1\n", 4,
         "\"C1\" is no card"},
        {"seed 3\n0ms deal\n0ms kitty banker=left\n0ms start-tricks\n", 4,
         "the kitty is not buried yet"},
        {"seed 3\n0ms deal\n0ms start-tricks\n", 3, "no kitty is buried"},
        {head + "0ms play seat=right\n", 8, "seat= and cards= are needed"},
        {head + "0ms play seat=me cards=C3\n", 8, "the client plays for itself"},
        {head + "0ms play seat=right cards=C9\n", 8, "plays out of turn: seat 1 is to play"},
        {head + "0ms await-play cards=BJ\n", 8, "does not hold"},
        {head + "0ms await-play cards=C3,D2\n", 8, "the client's play check refuses C3,D2"},
        {head + "0ms await-play cards=C3 winner=me\n", 8, "winner= belongs on the trick's last"},
        {head + "0ms await-play forced=C3\n", 8, "forced= needs the cards thrown"},
        {head + "0ms await-play cards=CJ,C8 forced=C6\n", 8, "is not among the cards thrown"},
        {head + "0ms await-play cards=C6,C6 forced=C6,C6\n", 8, "fewer than the cards thrown"},
        {head + "0ms await-play cards=C6,C6 forced=C6\n", 8, "C6,C6 is no throw"},
        {head + "0ms await-play cards=C8,C3 forced=C8,C3\n", 8, "fewer than the cards thrown"},
        {throwAt8 + "0ms play seat=right cards=H3\n", 9,
         "the client's play check refuses H3 after the lead"},
        {throwAt8 + "0ms play seat=right cards=C9 forced=C9\n", 9,
         "only a lead can be a throw that fails"},
        {throwAt8 + "0ms await-play\n", 9, "it is seat 8's turn, not the client's"},
        {throwAt8 + "0ms play seat=right cards=C9\n0ms play seat=across cards=CJ\n"
                    "0ms play seat=left cards=CQ\n",
         11, "the trick's last play names its winner"},
        {throwAt8 + "0ms result\n", 9, "the hand is not over (trick 1 is being played)"},
        {"seed 3\n0ms deal\n0ms result\n", 3, "the hand is not over"},
        {head + "0ms play seat=right cards=" + std::string(26 * 3, 'x') + "\n", 8, "is no card"},
        {head + "0ms await-play cards=C3,C3,C3,C3,C3,C3,C3,C3,C3,C3,C3,C3,C3,C3,C3,C3,C3,C3,C3,"
                "C3,C3,C3,C3,C3,C3,C3\n",
         8, "more than 25 cards"},
        {"0ms result base=2147483648\n", 1, "base=2147483648"},
        {"0ms continue offer=maybe\n", 1, "yes or no"},
        {"0ms start-tricks lead=me\n", 1, "unknown key \"lead\""},
    };
    // expectRefused loads each row's script and checks that it is refused at the given line with
    // the given words.
    nettest::expectRefused(rows);
}

// ---------------------------------------------------------------------------------------------
// The frames, byte by byte

// A card with its server index.
CardValue indexed(const char* text, int index) {
    // Keeps the face and suit that cardFromText gives, and replaces only the server index, which
    // is what the frames carry at their index bytes.
    const CardValue c = card(text);
    // Two cards of the same face and suit with different indexes stay different values. The
    // tractor row relies on this for its two H8s and two H9s.
    return rules::makeCard(rules::pm(c), rules::hs(c), index);
}

// A play's command 7 (bytes 15 and 17 on), as its seat's client would send it.
rules::Frame encoded(std::initializer_list<std::pair<std::size_t, Bytes>> runs) {
    // Same as frameWith, named so that each row's client-side play encoding reads as such.
    return frameWith(runs);
}

// Checks the sent frames against frames built by hand; diff returns an empty string only when all
// 272 bytes match.
TEST(HandFrames, KittyBuryAndFirstTurn) {
    const std::vector<CardValue> kitty = {indexed("H9", 33), indexed("BJ", 107), indexed("S8", 45),
                                          indexed("D2", 54), indexed("SJ", 48),  indexed("DJ", 63),
                                          indexed("H8", 32), indexed("S3", 40)};
    // kittyFrame(banker, seconds, cards, echo): the banker goes at byte 6, the card count at 8,
    // the seconds at 12, four bytes per card from byte 16, and the echo at 260. Each group's
    // fourth byte is the index given to indexed, e.g. 33 for H9.
    EXPECT_EQ(diff(peer::kittyFrame(1, 12, kitty, {3, 4}),
                   frameWith({{3, {3}},
                              {6, {1}},
                              {8, {8}},
                              {12, {12}},
                              {16, {4, 9,  0, 33, 0, 16, 0, 107, 8, 8, 0, 45, 1, 2, 0, 54,
                                    8, 11, 0, 48, 1, 11, 0, 63,  4, 8, 0, 32, 8, 3, 0, 40}},
                              {260, {3, 4}}})),
              "");
    // Another seat's kitty: its cards stay with that seat.
    EXPECT_EQ(
        diff(peer::kittyFrame(4, 30, {}, {0, 0}), frameWith({{3, {3}}, {6, {4}}, {12, {30}}})), "");
    // The bury carries only the eight server indexes, one byte each from byte 16, in the order
    // given.
    EXPECT_EQ(
        diff(peer::buryFrame(2, kitty, {5, 6}),
             frameWith(
                 {{3, {4}}, {6, {2}}, {16, {33, 107, 45, 54, 48, 63, 32, 40}}, {260, {5, 6}}})),
        "");
    // firstTurnFrame(seat, check, seconds, echo): the seat goes to bytes 6 and 11, the check byte
    // to 7, and the seconds to 215. Byte 15 is always 1 here.
    EXPECT_EQ(
        diff(peer::firstTurnFrame(1, 5, 15, {1, 2}),
             frameWith(
                 {{3, {6}}, {6, {1}}, {7, {5}}, {11, {1}}, {15, {1}}, {215, {15}}, {260, {1, 2}}})),
        "");
    // A check byte of 0 leaves byte 7 zero, so only the bytes the seat sets remain.
    EXPECT_EQ(diff(peer::firstTurnFrame(8, 0, 20, {0, 0}),
                   frameWith({{3, {6}}, {6, {8}}, {11, {8}}, {15, {1}}, {215, {20}}})),
              "");
}

// Each row pairs a TablePlay and check byte with the full frame trickFrame must build from them.
TEST(HandFrames, TrickPlays) {
    struct Row {
        std::string what;
        peer::TablePlay play;
        int optcheck;
        TableFrame want;
    };
    std::vector<Row> rows;
    {
        // A single led by the left; the client follows: its check byte.
        peer::TablePlay p;
        p.seat = 2;
        p.encoded = encoded({{15, {2}}, {17, {1, 1, 8, 0, 0}}, {22, {50}}});
        p.cards = {indexed("SK", 50)};
        p.next = 1;
        // Bytes 17..21 of the encoding are copied, and byte 15 of the encoding is not: the
        // output's byte 15 stays zero unless a trick ends or a throw fails, as later rows show.
        // The check byte 7 appears only in this row.
        rows.push_back({"single", p, 7,
                        frameWith({{3, {6}},
                                   {6, {2}},
                                   {7, {7}},
                                   {11, {1}},
                                   {17, {1, 1, 8, 0, 0, 13, 8}},
                                   {215, {15}},
                                   {226, {50}},
                                   {260, {1, 2}}})});
    }
    {
        // A tractor of hearts: the cards as (face, suit) pairs; their indexes from byte 226.
        peer::TablePlay p;
        p.seat = 8;
        p.encoded = encoded({{15, {2}}, {17, {4, 4, 4, 0, 4}}, {22, {32, 86, 33, 87}}});
        p.cards = {indexed("H8", 32), indexed("H8", 86), indexed("H9", 33), indexed("H9", 87)};
        p.next = 4;
        // The four indexes go to bytes 226.. in the order of p.cards, and each card also takes two
        // bytes after the encoding's head at byte 17.
        rows.push_back({"tractor", p, 0,
                        frameWith({{3, {6}},
                                   {6, {8}},
                                   {11, {4}},
                                   {17, {4, 4, 4, 0, 4, 8, 4, 8, 4, 9, 4, 9, 4}},
                                   {215, {15}},
                                   {226, {32, 86, 33, 87}},
                                   {260, {1, 2}}})});
    }
    {
        // A throw of a pair and a single: groups of kind, cards and a spare byte.
        peer::TablePlay p;
        p.seat = 1;
        p.encoded = encoded({{15, {2}}, {17, {3, 3, 2, 0, 3}}, {22, {1, 17, 0, 2, 19, 73, 0}}});
        p.cards = {indexed("C5", 17), indexed("C7", 19), indexed("C7", 73)};
        p.next = 8;
        // In the groups at byte 22 each server index is rewritten as the card's two bytes, so the
        // client's seven bytes grow to ten.
        rows.push_back({"throw", p, 0,
                        frameWith({{3, {6}},
                                   {6, {1}},
                                   {11, {8}},
                                   {17, {3, 3, 2, 0, 3}},
                                   {22, {1, 5, 2, 0, 2, 7, 2, 7, 2, 0}},
                                   {215, {15}},
                                   {226, {17, 19, 73}},
                                   {260, {1, 2}}})});
    }
    {
        // The same throw failing: the single stays; the pair goes back, four bytes a card
        // from the most significant, after a spare byte; no index list.
        peer::TablePlay p = rows.back().play;
        // The full throw still fills bytes 17 and 22. The kept play's own encoding goes from byte
        // 144, and p.back fills byte 151 onward instead of an index list at 226.
        p.failed = true;
        p.forcedEncoded = encoded({{15, {2}}, {17, {1, 1, 2, 0, 0}}, {22, {17}}});
        p.forced = {indexed("C5", 17)};
        p.back = {indexed("C7", 19), indexed("C7", 73)};
        rows.push_back({"failed throw", p, 0,
                        frameWith({{3, {6}},
                                   {6, {1}},
                                   {11, {8}},
                                   {15, {2}},
                                   {17, {3, 3, 2, 0, 3}},
                                   {22, {1, 5, 2, 0, 2, 7, 2, 7, 2, 0}},
                                   {144, {1, 1, 2, 0, 5, 2}},
                                   {151, {19, 0, 7, 2, 73, 0, 7, 2}},
                                   {215, {15}},
                                   {260, {1, 2}}})});
    }
    {
        // A follow of two different cards to a pair: two single groups.
        peer::TablePlay p;
        p.seat = 4;
        p.encoded = encoded({{15, {1}}, {17, {2, 3, 4, 0, 1}}, {22, {1, 35, 0, 1, 28, 0}}});
        p.cards = {indexed("HK", 35), indexed("H4", 28)};
        p.next = 2;
        // Each single group keeps its count byte and trailing zero while its index becomes two
        // bytes, so six bytes grow to eight.
        rows.push_back({"two singles", p, 0,
                        frameWith({{3, {6}},
                                   {6, {4}},
                                   {11, {2}},
                                   {17, {2, 3, 4, 0, 1}},
                                   {22, {1, 13, 4, 0, 1, 4, 4, 0}},
                                   {215, {15}},
                                   {226, {35, 28}},
                                   {260, {1, 2}}})});
    }
    {
        // The end of a trick won by the catchers with its points: the winner leads next.
        peer::TablePlay p;
        p.seat = 2;
        p.encoded = encoded({{15, {1}}, {17, {1, 1, 1, 0, 0}}, {22, {8}}});
        p.cards = {indexed("D10", 8)};
        p.next = 8;
        p.newTrick = true;
        p.points = 25;
        p.pointsTaken = true;
        // Only pointsTaken reaches the frame, as byte 10; the 25 points themselves appear nowhere
        // in it. A newTrick turns byte 15 into 1, and next (the winner) goes to byte 11.
        rows.push_back({"trick over", p, 0,
                        frameWith({{3, {6}},
                                   {6, {2}},
                                   {10, {1}},
                                   {11, {8}},
                                   {15, {1}},
                                   {17, {1, 1, 1, 0, 0, 10, 1}},
                                   {215, {15}},
                                   {226, {8}},
                                   {260, {1, 2}}})});
    }
    {
        // The last trick, won by the catchers: the capture multiplier, no turn offered.
        peer::TablePlay p;
        // Byte 10 stays zero here because pointsTaken is left false even though the catchers won.
        // Capture 4 goes to byte 8, and the end of the hand makes byte 15 into 10.
        p.seat = 1;
        p.encoded = encoded({{15, {1}}, {17, {1, 1, 1, 0, 0}}, {22, {3}}});
        p.cards = {indexed("D5", 3)};
        p.next = 8;
        p.newTrick = true;
        p.handOver = true;
        p.capture = 4;
        rows.push_back({"hand over", p, 0,
                        frameWith({{3, {6}},
                                   {6, {1}},
                                   {8, {4}},
                                   {11, {8}},
                                   {15, {10}},
                                   {17, {1, 1, 1, 0, 0, 5, 1}},
                                   {215, {15}},
                                   {226, {3}},
                                   {260, {1, 2}}})});
    }
    // Every row is built with 15 seconds and echo {1,2}, which is why each expected frame has 15
    // at 215 and 1,2 at 260.
    for (const Row& r : rows)
        EXPECT_EQ(diff(peer::trickFrame(r.play, r.optcheck, 15, {1, 2}), r.want), "") << r.what;
}

// Each of the four seat records is 30 bytes from byte 36, in the order of r.seats: 36, 66, 96,
// 126.
TEST(HandFrames, ResultAndContinue) {
    peer::HandResult r;
    r.setup.base = 100000;
    r.setup.mode = 0;
    r.setup.state = 2;
    r.setup.currency = 1;
    r.setup.cap = true;
    r.kitty = cards({"C5", "C10", "CK", "BJ", "LJ", "H2", "D3", "SA"});
    for (int i = 0; i < 4; ++i) {
        peer::SeatRecord& s = r.seats[std::size_t(i)];
        s.seat = 1 << i;
        s.won = i % 2 == 1;
        // 0x0102030405 is written little-endian into eight bytes, so it shows as 5,4,3,2,1,0,0,0
        // in the `amount` bytes below.
        s.amount = 0x0102030405ull;
        // Only the winning seats (2 and 8) get a level.
        s.level = s.won ? 2 : 0;
    }
    r.seats[1].tablePoints = 140;
    r.seats[1].kittyPoints = 25;
    r.seats[1].multiplier = 4;
    r.seats[1].total = 240;
    r.seats[1].failedThrows = 1;
    r.seats[0].role = 2;
    r.seats[1].role = 4;
    r.seats[2].role = 3;
    // The amount appears twice in each record, at +8 and at +18.
    const Bytes amount = {5, 4, 3, 2, 1, 0, 0, 0};
    // Builds one 30-byte record: the head bytes first (points, kitty, multiplier and a two-byte
    // big-endian total), then role, throws, amount, the won flag, level, amount again, and the
    // seat flag at +27.
    auto record = [&](int seat, Bytes head, int role, int throws, bool won, int level) {
        Bytes b = head;
        b.resize(30);
        b[6] = static_cast<std::uint8_t>(role);
        b[7] = static_cast<std::uint8_t>(throws);
        std::copy(amount.begin(), amount.end(), b.begin() + 8);
        b[16] = won ? 1 : 0;
        b[17] = static_cast<std::uint8_t>(level);
        std::copy(amount.begin(), amount.end(), b.begin() + 18);
        b[27] = static_cast<std::uint8_t>(seat);
        return b;
    };
    // The base 100000 is written big-endian at byte 8 as 0x000186A0. Seat 8's record has role 0
    // because r.seats[3].role is never set.
    EXPECT_EQ(diff(peer::resultFrame(r, {8, 9}),
                   frameWith({{3, {9}},
                              {8, {0, 1, 0x86, 0xA0}},
                              {13, {0, 2, 1, 8}},
                              {20, {5, 2, 10, 2, 13, 2, 16, 0, 15, 0, 2, 4, 3, 1, 14, 8}},
                              {36, record(1, {}, 2, 0, false, 0)},
                              {66, record(2, {140, 25, 4, 0, 240}, 4, 1, true, 2)},
                              {96, record(4, {}, 3, 0, false, 0)},
                              {126, record(8, {}, 0, 0, true, 2)},
                              {157, {1}},
                              {260, {8, 9}}})),
              "");
    // The wealth 300 is written little-endian at byte 16 as 0x2C,0x01. The shuffle and offer flags
    // go to bytes 11 and 13.
    EXPECT_EQ(diff(peer::continueFrame(true, true, 300, {1, 1}),
                   frameWith({{3, {16}}, {11, {1}}, {13, {1}}, {16, {0x2C, 0x01}}, {260, {1, 1}}})),
              "");
    // With both flags off and no wealth, only the command byte is set, and echo {0,0} adds
    // nothing.
    EXPECT_EQ(diff(peer::continueFrame(false, false, 0, {0, 0}), frameWith({{3, {16}}})), "");
}

TEST(HandFrames, LogLinesOfTheHandFrames) {
    const std::vector<CardValue> kitty = {indexed("H9", 33), indexed("BJ", 107), indexed("S8", 45),
                                          indexed("D2", 54), indexed("SJ", 48),  indexed("DJ", 63),
                                          indexed("H8", 32), indexed("S3", 40)};
    // describeSent reads a built frame back into the same words the table's log uses.
    EXPECT_EQ(peer::describeSent(peer::kittyFrame(1, 12, kitty, {0, 0}).data()),
              "cmd=3 banker=1 seconds=12 kitty=H9,BJ,S8,D2,SJ,DJ,H8,S3");
    // A kitty without cards logs no kitty= part.
    EXPECT_EQ(peer::describeSent(peer::kittyFrame(4, 30, {}, {0, 0}).data()),
              "cmd=3 banker=4 seconds=30");
    EXPECT_EQ(peer::describeSent(peer::buryFrame(2, kitty, {0, 0}).data()),
              "cmd=4 banker=2 cards=H9,BJ,S8,D2,SJ,DJ,H8,S3");
    EXPECT_EQ(peer::describeSent(peer::firstTurnFrame(1, 5, 15, {0, 0}).data()),
              "cmd=6 lead=1 optcheck=5 seconds=15");
    peer::TablePlay p;
    p.seat = 1;
    p.encoded = encoded({{15, {2}}, {17, {3, 3, 2, 0, 3}}, {22, {1, 17, 0, 2, 19, 73, 0}}});
    p.cards = {indexed("C5", 17), indexed("C7", 19), indexed("C7", 73)};
    p.next = 8;
    EXPECT_EQ(peer::describeSent(peer::trickFrame(p, 0, 9, {0, 0}).data()),
              "cmd=6 seat=1 cards=C5,C7,C7 type=3 suit=2 next=8 optcheck=0 seconds=9");
    // A failed throw's line adds the kept and returned cards before the check byte.
    p.failed = true;
    p.forcedEncoded = encoded({{15, {2}}, {17, {1, 1, 2, 0, 0}}, {22, {17}}});
    p.forced = {indexed("C5", 17)};
    p.back = {indexed("C7", 19), indexed("C7", 73)};
    EXPECT_EQ(peer::describeSent(peer::trickFrame(p, 0, 9, {0, 0}).data()),
              "cmd=6 seat=1 cards=C5,C7,C7 type=3 suit=2 next=8 failed=yes forced=C5 back=C7,C7 "
              "optcheck=0 seconds=9");
    peer::TablePlay last;
    last.seat = 2;
    last.encoded = encoded({{15, {1}}, {17, {1, 1, 1, 0, 0}}, {22, {8}}});
    last.cards = {indexed("D10", 8)};
    last.next = 8;
    last.newTrick = last.handOver = last.pointsTaken = true;
    last.capture = 2;
    EXPECT_EQ(peer::describeSent(peer::trickFrame(last, 0, 9, {0, 0}).data()),
              "cmd=6 seat=2 cards=D10 type=1 suit=1 next=8 hand=over points=taken capture=2 "
              "optcheck=0 seconds=9");
    // Without handOver, the same last play logs trick=over and no capture.
    last.handOver = false;
    last.capture = 0;
    EXPECT_EQ(peer::describeSent(peer::trickFrame(last, 3, 9, {0, 0}).data()),
              "cmd=6 seat=2 cards=D10 type=1 suit=1 next=8 trick=over points=taken optcheck=3 "
              "seconds=9");
    // r.setup is left as it is, so base=100 mode=1 in the line below are HandResult's own
    // defaults.
    peer::HandResult r;
    r.kitty = cards({"C5", "C10"});
    for (int i = 0; i < 4; ++i) r.seats[std::size_t(i)].seat = 1 << i;
    // The fields in order are seat, table points, kitty points, multiplier, total, role, throws,
    // amount, won and level, as the log line for seat2 reads them back.
    r.seats[1] = {2, 140, 25, 4, 240, 4, 1, 300, true, 2};
    EXPECT_EQ(peer::describeSent(peer::resultFrame(r, {0, 0}).data()),
              "cmd=9 base=100 mode=1 kitty=C5,C10 "
              "seat1=lost,role=0,points=0,kitty=0x0,total=0,throws=0,amount=0,level=0 "
              "seat2=won,role=4,points=140,kitty=25x4,total=240,throws=1,amount=300,level=2 "
              "seat4=lost,role=0,points=0,kitty=0x0,total=0,throws=0,amount=0,level=0 "
              "seat8=lost,role=0,points=0,kitty=0x0,total=0,throws=0,amount=0,level=0");
    EXPECT_EQ(peer::describeSent(peer::continueFrame(true, false, 300, {0, 0}).data()),
              "cmd=16 kind=0 shuffle=1 offer=0 wealth=300");
}

// ---------------------------------------------------------------------------------------------
// The hand on paper

// A small deal: two cards a seat, trump rank 2; seat 1 banker, spades declared.
peer::DealtCards smallDeal(const char* kittyCards) {
    // Every seat holds one heart and one diamond, so the two tricks below are all hearts and then
    // all diamonds.
    peer::DealtCards d;
    d.hands[0] = {indexed("H5", 1), indexed("D3", 2)};
    d.hands[1] = {indexed("HK", 3), indexed("D4", 4)};
    d.hands[2] = {indexed("H3", 5), indexed("D6", 6)};
    d.hands[3] = {indexed("HA", 7), indexed("D10", 8)};
    // Kitty indexes start at 20, clear of the dealt cards' 1..8.
    int index = 20;
    std::string text = kittyCards;
    for (std::size_t from = 0; from < text.size();) {
        // With no comma left, find gives npos, and min clamps it to the end, so the last name is
        // taken and from moves past the end, ending the loop. An empty string gives no kitty.
        const std::size_t comma = std::min(text.find(',', from), text.size());
        d.kitty.push_back(indexed(text.substr(from, comma - from).c_str(), index++));
        from = comma + 1;
    }
    return d;
}

// Points: the hearts trick holds HK and H5, so 15; the diamonds trick holds D10, so 10. The first
// kitty holds C5, C10, CK, CK, C10 and C5, so 50.
TEST(HandPaper, PointsCaptureAndTheResult) {
    struct Row {
        const char* kitty;
        int winner1, winner2;
        int catchers, multiplier, total;
        bool bankersWin;
        int levels, nextBanker;
        std::array<int, 4> roles;
    };
    // Row one, worked: the catchers take 15 + 10 from the tricks, plus the kitty at multiplier 2,
    // 2 × 50, for 125. That is enough for them to win one level with seat 8 banking next.
    const std::vector<Row> rows = {
        // The catchers take both tricks and the kitty twice: 15 + 10 + 2 x 50.
        {"C5,C10,CK,CK,C10,C5,C3,C4", 8, 8, 25, 2, 125, false, 1, 8, {2, 0, 3, 4}},
        // The catchers take the first trick only: 15, and no kitty.
        {"C5,C10,CK,CK,C10,C5,C3,C4", 8, 4, 15, 0, 15, true, 2, 1, {1, 0, 3, 0}},
        // The banker's side takes everything.
        {"C5,C10,CK,CK,C10,C5,C3,C4", 1, 1, 0, 0, 0, true, 3, 1, {1, 0, 3, 0}},
        // The catchers take the last trick but the kitty has no points.
        {"C3,C4,C6,C7,C8,C9,CJ,CQ", 4, 2, 10, 2, 10, true, 2, 1, {1, 0, 3, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.kitty) + " " + std::to_string(r.winner1) + "," +
                     std::to_string(r.winner2));
        peer::Hand h;
        // Trump rank 2, and none of the dealt or kitty cards is a 2.
        h.deal(smallDeal(r.kitty), 2);
        ASSERT_EQ(h.takeKitty(1, peer::kSpades), "");
        // Seat 1 buries exactly the eight it took, which leaves it with its two dealt cards.
        ASSERT_EQ(h.bury(h.kitty(), {}), "");
        ASSERT_EQ(h.startTricks(), "");
        peer::TablePlay p;
        ASSERT_EQ(h.play(1, cards({"H5"}), {}, 0, {}, p), "");
        EXPECT_EQ(p.next, 8) << "play goes round to the right";
        ASSERT_EQ(h.play(8, cards({"HA"}), {}, 0, {}, p), "");
        ASSERT_EQ(h.play(4, cards({"H3"}), {}, 0, {}, p), "");
        // The row names the trick's winner and play takes it as given: even seat 1, whose H5 is
        // the lowest heart, is accepted.
        ASSERT_EQ(h.play(2, cards({"HK"}), {}, r.winner1, {}, p), "");
        EXPECT_TRUE(p.newTrick);
        EXPECT_EQ(p.points, 15);
        EXPECT_EQ(p.pointsTaken, r.winner1 == 2 || r.winner1 == 8);
        const int lead2 = r.winner1;
        std::map<int, const char*> second = {{1, "D3"}, {2, "D4"}, {4, "D6"}, {8, "D10"}};
        int seat = lead2;
        for (int k = 0; k < 4; ++k) {
            // The second trick is led by the first trick's winner, and the winner is named on its
            // fourth play only.
            ASSERT_EQ(h.play(seat, cards({second[seat]}), {}, k == 3 ? r.winner2 : 0, {}, p), "");
            // playsAfter gives the seat that plays next, in the order 1, 8, 4, 2 seen in the first
            // trick.
            seat = peer::playsAfter(seat);
        }
        EXPECT_TRUE(p.handOver);
        EXPECT_EQ(p.capture, r.multiplier);
        EXPECT_EQ(h.stage(), peer::Hand::Stage::Over);
        const peer::HandResult res = h.result({});
        EXPECT_EQ(res.catchers, r.catchers);
        EXPECT_EQ(res.multiplier, r.multiplier);
        EXPECT_EQ(res.total, r.total);
        EXPECT_EQ(res.bankersWin, r.bankersWin);
        EXPECT_EQ(res.levels, r.levels);
        EXPECT_EQ(res.nextBanker, r.nextBanker);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(res.seats[i].role, r.roles[i]) << i;
            // Index 0 and index 2 are seats 1 and 4, the banker's side.
            EXPECT_EQ(res.seats[i].won, (i == 0 || i == 2) == r.bankersWin) << i;
            // Each seat's amount is 100 per level, and at least 100 when no level changes hands.
            EXPECT_EQ(res.seats[i].amount, 100u * std::uint64_t(std::max(1, r.levels)));
            EXPECT_EQ(res.seats[i].level, res.seats[i].won ? r.levels : 0);
            // The catchers' total appears only on their own records, seats 2 and 8.
            EXPECT_EQ(res.seats[i].total, i == 1 || i == 3 ? r.total : 0);
        }
    }
}

TEST(HandPaper, AFailedThrowMustFitItsFrame) {
    // The cards that go back follow the kept one four bytes each and end before byte 215:
    // a throw of 18 cards keeping one does not fit, of 16 it does.
    peer::DealtCards d;
    // Seat 1 gets pairs of spades 3..10 plus SQ and SK: 18 cards. The others hold only H5 and the
    // kitty only D9, so spades are the only throw.
    int index = 0;
    for (const char* face : {"3", "4", "5", "6", "7", "8", "9", "10"})
        for (int copy = 0; copy < 2; ++copy)
            d.hands[0].push_back(indexed((std::string("S") + face).c_str(), index++));
    d.hands[0].push_back(indexed("SQ", index++));
    d.hands[0].push_back(indexed("SK", index++));
    for (int s = 1; s < 4; ++s)
        for (int i = 0; i < 18; ++i) d.hands[std::size_t(s)].push_back(indexed("H5", index++));
    for (int i = 0; i < 8; ++i) d.kitty.push_back(indexed("D9", index++));
    peer::Hand h;
    h.deal(d, 2);
    ASSERT_EQ(h.takeKitty(1, peer::kHearts), "");
    ASSERT_EQ(h.bury(h.kitty(), {}), "");
    ASSERT_EQ(h.startTricks(), "");
    peer::TablePlay p;
    // With hearts as trumps all 18 spades are plain. The ordered list ends with the two S3s, so
    // dropping the last two leaves SK, SQ and seven pairs.
    const std::vector<CardValue> all = h.ordered(1);
    // Worked: 17 cards going back need 68 bytes from byte 151, which runs to byte 218, past 215.
    const std::string why = h.play(1, all, cards({"SQ"}), 0, {}, p);
    EXPECT_NE(why.find("a failed throw of 18 cards keeping 1 does not fit its frame"),
              std::string::npos)
        << why;
    // SK, SQ and seven pairs: a tractor and two singles.
    std::vector<CardValue> sixteen(all.begin(), all.end() - 2);
    // Sixteen cards keeping SQ send 15 back: 60 bytes from 151, ending at 210.
    ASSERT_EQ(h.play(1, sixteen, cards({"SQ"}), 0, {}, p), "");
    const TableFrame f = peer::trickFrame(p, 0, 15, {0, 0});
    EXPECT_EQ(f[144], 1);
    EXPECT_EQ(f[210], peer::kSpades) << "the last card back ends at byte 210";
    EXPECT_EQ(f[211], 0);
    EXPECT_EQ(f[215], 15);
}

TEST(HandPaper, AFailedThrowKeepsItsSmallerPlayAsTheLead) {
    // Seed 3 with spades declared and the client banker: the client throws CJ,C8,C3.
    peer::Hand h;
    // The same deal the kHandHead note describes, so the hint and the throw below match the script
    // file.
    h.deal(peer::dealCards(3), 2);
    ASSERT_EQ(h.takeKitty(1, peer::kSpades), "");
    // After the bury the client has 25 cards.
    ASSERT_EQ(h.bury(h.lastEight(), {}), "");
    ASSERT_EQ(h.startTricks(), "");
    EXPECT_EQ(peer::cardsText(h.hint()), "C3");
    peer::TablePlay p;
    ASSERT_EQ(h.play(1, cards({"CJ", "C8", "C3"}), cards({"C3"}), 0, {}, p), "");
    EXPECT_TRUE(p.failed);
    // p.cards comes back sorted low to high, not in the order given.
    EXPECT_EQ(peer::cardsText(p.cards), "C3,C8,CJ");
    EXPECT_EQ(peer::cardsText(p.forced), "C3");
    EXPECT_EQ(peer::cardsText(p.back), "C8,CJ");
    // 25 − 1: C8 and CJ go back into the hand.
    EXPECT_EQ(h.held(1).size(), 24u) << "only the kept card left the hand";
    EXPECT_EQ(h.lead().formerNum, 1);
    EXPECT_EQ(h.lead().formerType, 1);
    EXPECT_EQ(h.lead().formerHS, peer::kClubs);
    EXPECT_FALSE(h.lead().formerZhu);
    EXPECT_EQ(h.lead().formerKind, 1) << "the throw's make-up stays";
    // The followers play one card to the kept one.
    EXPECT_NE(h.play(8, cards({"C9", "C10"}), {}, 0, {}, p), "");
    ASSERT_EQ(h.play(8, cards({"C9"}), {}, 0, {}, p), "");
    // The refused play left no mark; only the failed throw is counted, on seat 1's record.
    EXPECT_EQ(h.result({}).seats[0].failedThrows, 1);
}

// A table on the virtual clock with a raw client at seat 1.
struct HandTable : ::testing::Test {
    platform::VirtualRuntime rt;
    std::vector<TableFrame> sent;
    std::vector<std::string> log;
    std::unique_ptr<peer::TableRun> table;
    RawClient client;
    // Set false, the raw client never sees the table's frames, so a test can feed hand-made frames
    // to the table instead.
    bool answer = true;  // the raw client answers the frames
    // Changes a frame of the client on its way, or drops it (false).
    std::function<bool(TableFrame&)> tamper;

    // The script is copied into a shared Script for the run. Echo {7,9} is what the client must
    // send back at bytes 260 and 261, as EveryByteOfAPlayIsChecked shows.
    void start(const peer::Script& script) {
        table = std::make_unique<peer::TableRun>(
            rt, std::make_shared<peer::Script>(script), "player7", peer::Echo{7, 9},
            [this](const TableFrame& f) {
                sent.push_back(f);
                if (answer)
                    client.receive(f);
            },
            [this](const std::string& l) { log.push_back(l); });
        table->start();
    }
    // Hands the client's answers over, one at a time, with 50 ms between.
    void runFor(std::int64_t ms) {
        // Each 50 ms step first hands over what the client queued, then advances the clock, so
        // answers the client queues while receiving wait for the next step. The loop stops as soon
        // as the script finishes.
        for (std::int64_t t = 0; t < ms && !table->finished(); t += 50) {
            std::vector<TableFrame> out;
            // The swap empties the outbox before the frames go in, so frames the client queues
            // during onFrame are not lost or sent twice.
            out.swap(client.outbox);
            // A tamper that returns false drops the frame, as though the client never sent it.
            for (TableFrame f : out)
                if (!tamper || tamper(f))
                    table->onFrame(f.data());
            rt.advance(50);
        }
    }
    void to(const TableFrame& f) { table->onFrame(f.data()); }
    int count(const std::string& part) const {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    // A substring match, so one entry can match several log lines.
    bool logged(const std::string& part) const { return count(part) > 0; }
    // Joins every not-as-expected line, ending each with a newline, so an empty result means none
    // were logged.
    std::string notExpected() const {
        std::string out;
        for (const std::string& l : log)
            if (l.find("NOT as expected") != std::string::npos)
                out += l + "\n";
        return out;
    }
    // Only frames the table sent, picked by their command byte.
    std::vector<TableFrame> frames(int command) const { return nettest::framesOf(sent, command); }
};

// ---------------------------------------------------------------------------------------------
// Whole hands

// The script line of the client's first play.
std::string firstPlayLine(const peer::Script& script) {
    // The first await-play is the client's first turn. Its number goes into the log lines the
    // tests match, and a script without one gives an empty string.
    for (const peer::Step& s : script.steps)
        if (s.kind == peer::StepKind::AwaitPlay)
            return std::to_string(s.line);
    return "";
}

TEST_F(HandTable, TheClientAsBankerPlaysTheHandWithItsThrow) {
    const peer::Script script = loaded("hand-client-banker.txt");
    // The first turn throws the cards the script lists; every other turn plays the hint.
    client.plan[0] = cards({"CJ", "C8", "C3"});
    start(script);
    // Long enough for the whole hand, because runFor returns as soon as the table finishes.
    runFor(600000);
    ASSERT_TRUE(table->finished()) << log.back();
    EXPECT_EQ(notExpected(), "");
    // 28 = one declaration answer, one bury, 25 plays and one ready.
    EXPECT_TRUE(logged("client frames: 28 as expected, 0 not as expected"));
    EXPECT_EQ(count("client cmd=10 as expected"), 1);
    EXPECT_EQ(count("client cmd=4 as expected"), 1);
    EXPECT_EQ(count("client cmd=7 as expected"), 25);
    EXPECT_EQ(count("client cmd=16 as expected"), 1);
    EXPECT_TRUE(logged("client cmd=7 as expected (line " + firstPlayLine(script) +
                       "): cards=C3,C8,CJ (a throw that fails)"));
    // Both failed throws, and every card of the client played.
    const auto plays = frames(6);
    // Two plays carry 2 at byte 15: the client's throw and one more failed throw later in the
    // script.
    EXPECT_EQ(
        std::count_if(plays.begin(), plays.end(), [](const TableFrame& f) { return f[15] == 2; }),
        2);
    EXPECT_TRUE(client.ownPlayed.empty());
    // The result: the client's failed throw counted on its record.
    const auto results = frames(9);
    ASSERT_EQ(results.size(), 1u);
    // 36 + 7 is the throw count of the first record, the client's. 36 + 90 is the fourth record.
    EXPECT_EQ(results[0][36 + 7], 1) << "the client's record counts its failed throw";
    EXPECT_EQ(results[0][36 + 6], 2) << "the banker gives up the bank";
    EXPECT_EQ(results[0][36 + 90 + 6], 4) << "the player on the right banks next";
    // Then the ready marks and the next deal, which the client holds now.
    EXPECT_EQ(sent.back()[3], 1);
    EXPECT_EQ(sent.back()[13], 8);
    EXPECT_EQ(client.hand.size(), 25u);
}

// Without a plan the client plays its hint, C3, which the script counts as its kept card.
TEST_F(HandTable, TheClientLeftToItsCountdownsPlaysTheKeptCardsInsteadOfTheThrow) {
    const peer::Script script = loaded("hand-client-banker.txt");
    start(script);
    runFor(600000);
    ASSERT_TRUE(table->finished());
    EXPECT_EQ(notExpected(), "");
    EXPECT_TRUE(logged("client frames: 28 as expected, 0 not as expected"));
    EXPECT_TRUE(logged("client cmd=7 as expected (line " + firstPlayLine(script) +
                       "): cards=C3 (the cards kept, without the throw)"));
    const auto plays = frames(6);
    // The one failed throw left belongs to another seat, since the client's record shows 0 below.
    EXPECT_EQ(
        std::count_if(plays.begin(), plays.end(), [](const TableFrame& f) { return f[15] == 2; }),
        1);
    EXPECT_EQ(frames(9)[0][36 + 7], 0) << "no failed throw of the client";
}

TEST_F(HandTable, AStandInBankerPlaysTheHandWithTheClientOnItsHints) {
    start(loaded("hand-left-banker.txt"));
    runFor(600000);
    ASSERT_TRUE(table->finished());
    EXPECT_EQ(notExpected(), "");
    // 27 = one declaration answer, 25 plays and one ready; there is no bury, since the left is
    // banker.
    EXPECT_TRUE(logged("client frames: 27 as expected, 0 not as expected"));
    EXPECT_EQ(count("client cmd=7 as expected"), 25);
    EXPECT_EQ(count("client cmd=4"), 0);
    // The kitty went to the left without its cards; its bury named the kitty it took.
    const auto kitty = frames(3);
    ASSERT_EQ(kitty.size(), 1u);
    EXPECT_EQ(kitty[0][6], 2);
    // Byte 8, the card count, stays zero: the cards of another seat's kitty are not shown.
    EXPECT_EQ(kitty[0][8], 0);
    const auto bury = frames(4);
    ASSERT_EQ(bury.size(), 1u);
    EXPECT_EQ(bury[0][6], 2);
    // The catchers won the last trick: its frame carries the capture multiplier; the result
    // counts the kitty twice on the catchers' records.
    const auto plays = frames(6);
    // The last trick's frame carries 10 at byte 15 and a capture of 2 at byte 8.
    EXPECT_EQ(plays.back()[15], 10);
    EXPECT_EQ(plays.back()[8], 2);
    const TableFrame result = frames(9).at(0);
    // Record byte +2 is the multiplier, 2 on the client's record.
    EXPECT_EQ(result[36 + 2], 2);
    EXPECT_EQ(result[36 + 16], 1) << "the client is among the winners";
    EXPECT_EQ(result[36 + 30 + 6], 2) << "the banker gives up the bank";
    EXPECT_EQ(result[36 + 6], 4) << "the client banks next";
}

// A whole-hand script's result agrees with the script's players: each record's level (byte +17,
// which the client shows as its player's level caption) is the level its player sits with.
class HandScriptResult : public HandTable, public ::testing::WithParamInterface<const char*> {};

TEST_P(HandScriptResult, KeepsEachPlayersLevel) {
    const peer::Script script = loaded(GetParam());
    start(script);
    runFor(600000);
    ASSERT_TRUE(table->finished());
    // Maps each seat flag to the level caption its player sits with in the script.
    std::map<int, std::string> captions = {{script.me.seat, script.me.level}};
    for (const peer::Player& p : script.others) captions[p.seat] = p.level;
    const TableFrame result = frames(9).at(0);
    for (std::size_t i = 0; i < 4; ++i) {
        const int seat = result[36 + 30 * i + 27];
        // levelNumber turns each caption into the number that must stand at record byte +17.
        EXPECT_EQ(result[36 + 30 * i + 17], peer::levelNumber(captions[seat]))
            << "seat " << seat << " sits as " << captions[seat];
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, HandScriptResult,
                         ::testing::Values("hand-client-banker.txt", "hand-left-banker.txt"),
                         [](const auto& info) {
                             std::string name(info.param);
                             // Drops "hand-" (5 characters) and ".txt" (4): hand-client-banker.txt
                             // becomes client-banker, then client_banker, since test names take no
                             // hyphen.
                             name = name.substr(5, name.size() - 9);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// ---------------------------------------------------------------------------------------------
// Client frames the script does not expect

// The first frame of `command` the client sends gets `change`; later ones go through.
std::function<bool(TableFrame&)> onFirst(int command, std::function<bool(TableFrame&)> change) {
    // done is shared, so every copy of the returned function, including the one kept in a
    // std::function, sees the same flag.
    auto done = std::make_shared<bool>(false);
    return [=](TableFrame& f) {
        if (f[3] != command || *done)
            return true;
        *done = true;
        return change(f);
    };
}

// The n-th frame (from 0) of `command`.
std::function<bool(TableFrame&)> onNth(int command, int n,
                                       std::function<bool(TableFrame&)> change) {
    auto seen = std::make_shared<int>(0);
    return [=](TableFrame& f) {
        // Only frames of the command are counted, and the post-increment compares before counting,
        // so n = 2 changes the third one.
        if (f[3] != command || (*seen)++ != n)
            return true;
        return change(f);
    };
}

// The index of the client's card of `text` held now.
int heldIndex(const RawClient& c, const char* text) {
    // Matches by face and suit and gives the index of the first match, or −1 when the client holds
    // none.
    for (CardValue v : c.hand)
        if (rules::sameCard(v, card(text)))
            return rules::serverIndex(v);
    return -1;
}

TEST_F(HandTable, AWrongCheckByteIsNotAsExpectedAndTheTablePlaysTheKeptCards) {
    const peer::Script script = loaded("hand-client-banker.txt");
    tamper = onFirst(7, [](TableFrame& f) {
        // The first turn's check byte is 1, so 99 is refused.
        f[7] = 99;
        return true;
    });
    start(script);
    runFor(600000);
    ASSERT_TRUE(table->finished());
    const std::string line = firstPlayLine(script);
    EXPECT_EQ(notExpected(), "client cmd=7 NOT as expected (line " + line +
                                 "): byte 7 is 99, not 1 (the check byte of the turn)\n");
    EXPECT_TRUE(logged("the table plays C3 for the client"));
    EXPECT_TRUE(logged("client frames: 27 as expected, 1 not as expected"));
    // The table's report of the client's play names the card kept, as a plain play.
    const auto plays = frames(6);
    ASSERT_GE(plays.size(), 2u);
    // plays[0] is the first-turn frame, so plays[1] is the client's play as the table reports it.
    EXPECT_EQ(plays[1][6], 1);
    EXPECT_EQ(plays[1][15], 0);
    EXPECT_EQ(plays[1][17], 1);
    EXPECT_TRUE(rules::sameCard(peer::cardOfIndex(plays[1][226]), card("C3")));
}

TEST_F(HandTable, OtherCardsThanTheScriptsAreReplacedByTheScripts) {
    // The second turn: the left leads D8, the client holds no diamond and its hint is C5;
    // it plays SA instead. The table plays C5 for it, and the client's hand follows.
    client.plan[1] = cards({"SA"});
    start(loaded("hand-client-banker.txt"));
    runFor(600000);
    ASSERT_TRUE(table->finished());
    // Only the second turn counts as not expected; every other turn plays the hint the script
    // expects.
    EXPECT_EQ(count("NOT as expected"), 1) << notExpected();
    EXPECT_TRUE(
        logged("client cmd=7 NOT as expected (line 32): it plays SA where the script "
               "plays C5"));
    EXPECT_TRUE(logged("the table plays C5 for the client"));
    EXPECT_TRUE(logged("client frames: 27 as expected, 1 not as expected"));
    // The table's play of C5 took that card out of the client's hand, so nothing the client thinks
    // it played is left waiting.
    EXPECT_TRUE(client.ownPlayed.empty());
    EXPECT_EQ(client.hand.size(), 25u) << "the next deal";
}

TEST_F(HandTable, APlayTheClientsRulesRefuseIsNotAsExpected) {
    // The third turn follows the hearts the player across kept: a club instead of its HK.
    int club = -1;
    // The third play; heldIndex is read at that moment, so it names the C6 the client holds then.
    tamper = onNth(7, 2, [&](TableFrame& f) {
        club = heldIndex(client, "C6");
        f[22] = static_cast<std::uint8_t>(club);
        return true;
    });
    start(loaded("hand-client-banker.txt"));
    runFor(600000);
    ASSERT_TRUE(table->finished());
    ASSERT_GE(club, 0);
    EXPECT_TRUE(
        logged("client cmd=7 NOT as expected (line 38): the client's own play check "
               "refuses C6"))
        << notExpected();
    EXPECT_TRUE(logged("the table plays HK for the client"));
    EXPECT_TRUE(logged("client frames: 27 as expected, 1 not as expected"));
}

TEST_F(HandTable, EveryByteOfAPlayIsChecked) {
    struct Row {
        std::size_t at;
        int value;
        std::string why;
    };
    const std::vector<Row> rows = {
        {20, 1, "byte 20 is 1, not 0 (the client's rules make C3 so)"},
        {15, 1, "byte 15 is 1, not 2"},
        {100, 5, "byte 100 is 5, not 0"},
        {5, 1, "byte 5 is 1, not 0"},
        {6, 2, "byte 6 is 2, not 1 (the client's seat)"},
        {260, 0, "the echo bytes are 0,9, not 7,9"},
        {270, 1, "byte 270 is 1, not 0"},
        {22, 200, "it names cards the client does not hold"},
        {17, 0, "its card list cannot be read"},
    };
    // Each row starts anew: clearing sent, log and the client, then start() builds a new table in
    // place of the last.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.at);
        sent.clear();
        log.clear();
        client = RawClient();
        // r is taken by reference. It stays valid because runFor finishes within the same loop
        // pass.
        tamper = onFirst(7, [&](TableFrame& f) {
            f[r.at] = static_cast<std::uint8_t>(r.value);
            return true;
        });
        start(loaded("hand-client-banker.txt"));
        runFor(600000);
        ASSERT_TRUE(table->finished());
        EXPECT_EQ(count("NOT as expected"), 1) << notExpected();
        EXPECT_TRUE(logged("NOT as expected (line 26): " + r.why)) << notExpected();
        EXPECT_TRUE(logged("client frames: 27 as expected, 1 not as expected"));
    }
}

TEST_F(HandTable, EveryByteOfABuryIsChecked) {
    struct Row {
        std::function<void(TableFrame&)> change;
        std::string why;
    };
    const std::vector<Row> rows = {
        {[](TableFrame& f) { f[12] = 0; }, "byte 12 is 0, not 5 (the points of "},
        {[](TableFrame& f) { std::swap(f[16], f[23]); },
         "the cards D4,D9,D8,D7,D6,D5,D4,DJ are not in the order of the hand"},
        {[](TableFrame& f) { f[16] = f[17]; },
         "bytes 16..23 name cards the client does not hold, or one twice"},
        {[](TableFrame& f) { f[30] = 1; }, "byte 30 is 1, not 0"},
        {[](TableFrame& f) { f[8] = 8; }, "byte 8 is 8, not 0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        sent.clear();
        log.clear();
        client = RawClient();
        tamper = onFirst(4, [&](TableFrame& f) {
            r.change(f);
            return true;
        });
        start(loaded("hand-client-banker.txt"));
        runFor(600000);
        ASSERT_TRUE(table->finished());
        EXPECT_TRUE(logged("client cmd=4 NOT as expected (line 23): " + r.why)) << notExpected();
        EXPECT_TRUE(logged("client frames: 27 as expected, 1 not as expected"));
    }
}

TEST_F(HandTable, TheTableBuriesTheScriptsCardsWhateverTheClientBuried) {
    // The client buries the first eight cards of its hand; the table's bury names the last
    // eight, which leave the client's hand in their place.
    client.buryPlan = cards({"C2", "D2", "SA", "SJ", "S8", "S5", "S3", "S3"});
    start(loaded("hand-client-banker.txt"));
    runFor(600000);
    ASSERT_TRUE(table->finished());
    EXPECT_TRUE(
        logged("client cmd=4 NOT as expected (line 23): it buries C2,D2,SA,SJ,S8,S5,S3,S3 "
               "where the script buries DJ,D9,D8,D7,D6,D5,D4,D4"));
    const auto bury = frames(4);
    ASSERT_EQ(bury.size(), 1u);
    std::vector<CardValue> named;
    // The table's bury frame carries indexes, turned back into cards here to compare them with the
    // script's.
    for (std::size_t k = 0; k < 8; ++k) named.push_back(peer::cardOfIndex(bury[0][16 + k]));
    EXPECT_EQ(peer::cardsText(named), "DJ,D9,D8,D7,D6,D5,D4,D4");
    EXPECT_TRUE(logged("client frames: 27 as expected, 1 not as expected")) << notExpected();
}

TEST_F(HandTable, ADeclarationWhereThePassIsExpectedIsNotTaken) {
    // The client shows its 2 of clubs instead of passing.
    tamper = onFirst(10, [](TableFrame& f) {
        // A single 2 of clubs over the right's spades is refused by the rule "only a pair
        // overturns".
        f[8] = 1;
        f[9] = 2;
        f[10] = 1;
        f[11] = 0;
        f[12] = peer::kClubs;
        return true;
    });
    start(loaded("hand-client-banker.txt"));
    runFor(600000);
    ASSERT_TRUE(table->finished());
    EXPECT_TRUE(logged("client declares cards=1 suit=2 refused: only a pair overturns"));
    EXPECT_TRUE(
        logged("client cmd=10 NOT as expected (line 21): a declaration cards=1 suit=2 "
               "where the script expects a pass"));
    // The refused declaration is not sent on, so only the right's is.
    EXPECT_EQ(frames(10).size(), 1u) << "only the right's declaration";
    EXPECT_TRUE(logged("client frames: 27 as expected, 1 not as expected")) << notExpected();
}

TEST_F(HandTable, ADeclarationTheRulesAllowIsNotTakenWhenThePassIsExpected) {
    // Nothing goes to a client here. Hand-made frames are fed to the table with to().
    answer = false;
    start(
        parsed("seed 3\n0ms deal\n0ms await-declaration expect=pass\n"
               "0ms kitty banker=left\n0ms bury\n"));
    RawClient raw;
    // Gives the frame the table's echo bytes, so the only complaint left is the declaration
    // itself.
    raw.echo = {7, 9};
    TableFrame declaration = raw.blank(10);
    declaration[8] = 1;
    declaration[9] = 2;
    declaration[10] = 1;
    declaration[12] = peer::kClubs;
    to(declaration);
    EXPECT_TRUE(logged("client declares cards=1 suit=2 refused: the script expects a pass"));
    EXPECT_TRUE(
        logged("client cmd=10 NOT as expected (line 3): a declaration cards=1 suit=2 "
               "where the script expects a pass"));
    EXPECT_TRUE(table->finished());
    EXPECT_EQ(frames(10).size(), 0u);
    // Without a pass expected the same declaration is taken.
    sent.clear();
    log.clear();
    // start() replaces the finished table with one for this script.
    start(parsed("seed 3\n0ms deal\n0ms await-declaration expect=clubs\n"));
    to(declaration);
    EXPECT_TRUE(logged("client cmd=10 as expected (line 3): declaration cards=1 suit=2"));
    EXPECT_EQ(frames(10).size(), 1u);
}

TEST_F(HandTable, FramesNobodyAwaitsAreNotAsExpected) {
    answer = false;
    start(loaded("hand-client-banker.txt"));
    // 1300 ms brings the table to the deal, before any line awaits a frame.
    rt.advance(1300);  // seated, ready, dealt
    RawClient raw;
    TableFrame play = raw.blank(7);
    play[17] = 1;
    to(play);
    EXPECT_TRUE(logged("client cmd=7 NOT as expected: no play is awaited"));
    to(raw.blank(4));
    EXPECT_TRUE(logged("client cmd=4 NOT as expected: no bury is awaited"));
    // A declaration before the declaring the script awaits: this hand keeps its trump.
    TableFrame declaration = raw.blank(10);
    declaration[8] = 1;
    declaration[9] = 2;
    declaration[10] = 1;
    declaration[12] = peer::kClubs;
    // The echo bytes are set so that no byte besides the declaration's own is refused.
    declaration[260] = 7;
    declaration[261] = 9;
    to(declaration);
    EXPECT_TRUE(logged("client cmd=10 NOT as expected: no declaration is awaited"));
    EXPECT_TRUE(logged("refused: the script plays this hand with its own trump"));
    // A ready with a stray byte is answered all the same; a leave is logged.
    TableFrame ready = raw.blank(16);
    ready[15] = 1;
    ready[20] = 1;
    ready[260] = 7;
    ready[261] = 9;
    const std::size_t before = sent.size();
    to(ready);
    EXPECT_TRUE(logged("client cmd=16 NOT as expected: byte 20 is 1, not 0"));
    // Even a refused ready is answered, with command 23.
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back()[3], 23);
    TableFrame leave = raw.blank(16);
    leave[14] = 1;
    to(leave);
    EXPECT_TRUE(logged("client leaves"));
    EXPECT_TRUE(logged("client cmd=16 NOT as expected: the client leaves the table"));
    // Five: the play, the bury, the declaration, the ready and the leave.
    EXPECT_EQ(count("NOT as expected"), 5);
}

TEST_F(HandTable, ATurnLeftUnplayedIsPlayedByTheTableAtItsTimeout) {
    // Dropping the first play leaves the table to time it out.
    tamper = onFirst(7, [](TableFrame&) { return false; });
    start(loaded("hand-client-banker.txt"));
    runFor(600000);
    ASSERT_TRUE(table->finished());
    EXPECT_TRUE(logged("the table plays C3 for the client"));
    EXPECT_TRUE(logged("await-play timed out"));
    // A frame that never came is not counted as not expected. The timed-out turn is simply absent
    // from the 27 expected frames.
    EXPECT_EQ(notExpected(), "");
    EXPECT_TRUE(logged("client frames: 27 as expected, 0 not as expected"));
}

TEST_F(HandTable, ABuryThatComesBeforeItsAwaitIsKeptForIt) {
    // The await-bury is delayed to 500 ms while the client buries at once, so its frame arrives
    // before its line.
    start(parsed(kHandHead.substr(0, kHandHead.find("0ms await-bury")) +
                 "500ms await-bury\n0ms start-tricks\n"));
    runFor(2000);
    ASSERT_TRUE(table->finished());
    EXPECT_TRUE(logged("client cmd=4 kept for line 6"));
    EXPECT_TRUE(logged("client cmd=4 as expected (line 6): cards=DJ,D9,D8,D7,D6,D5,D4,D4"));
    EXPECT_EQ(frames(4).size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// The real program over loopback

TEST(HandProgram, PlaysAWholeHandForARawClientOnTheWire) {
    // The left-banker hand without its waits.
    nettest::TempDir dir;
    // A copy of the left-banker script whose timed lines all start at 0 ms.
    const std::string file = dir.path + "/hand.txt";
    {
        std::istringstream in(readFile("hand-left-banker.txt"));
        std::ofstream out(file);
        for (std::string l; std::getline(in, l);) {
            const std::size_t ms = l.find("ms ");
            // Lines that begin with a digit and contain "ms " lose their delay: "10ms    play"
            // becomes "0ms    play"; other lines are kept as they are.
            if (!l.empty() && l[0] >= '0' && l[0] <= '9' && ms != std::string::npos)
                l = "0" + l.substr(ms);
            out << l << "\n";
        }
    }
    platform::PollRuntime rt;
    nettest::Child server{rt};
    ASSERT_TRUE(
        server.start({RAVOLT_SERVER_PATH, "--port", "0", "--echo", "7,9", "--script", file}));
    ASSERT_TRUE(rt.runUntil([&] { return server.hasLine("\n"); }, support::kOutcomeWaitMs))
        << server.output;
    // "listening " is ten characters, so the port number follows it.
    const int port = std::stoi(server.lines("listening ").at(0).substr(10));
    platform::PosixSocket sock{rt};
    RawClient client;
    Bytes got;
    std::size_t read = 0;
    sock.onDataArrival = [&](const std::uint8_t* d, std::size_t n) {
        got.insert(got.end(), d, d + n);
        // read marks how far the buffer has been cut into frames. The buffer is never erased, so a
        // frame split across arrivals is taken whole once its 272 bytes are in.
        for (; got.size() - read >= 272; read += 272) {
            TableFrame f;
            std::copy_n(got.begin() + static_cast<std::ptrdiff_t>(read), 272, f.begin());
            client.receive(f);
        }
        // Answers go out right after the frames that produced them.
        for (const TableFrame& f : client.outbox) sock.SendData(f.data(), f.size());
        client.outbox.clear();
    };
    ASSERT_TRUE(nettest::connectLoopback(rt, sock, port));
    TableFrame login{};
    // Command 18 is the login the table answers.
    login[3] = 18;
    login[14] = 1;
    login[16] = 'q';
    sock.SendData(login.data(), login.size());
    ASSERT_TRUE(rt.runUntil([&] { return server.hasLine("script done"); }, support::kOutcomeWaitMs))
        << server.output;
    EXPECT_TRUE(server.hasLine("table client=1 client frames: 27 as expected, 0 not as expected"));
    EXPECT_FALSE(server.hasLine("NOT as expected"));
    // 25 tricks of four plays give 100, plus the first-turn frame.
    EXPECT_EQ(server.lines("sent client=1 cmd=6 ").size(), 101u) << "the first turn and 100 plays";
    EXPECT_EQ(server.lines("recv client=1 cmd=7 ").size(), 25u);
    // The script's failed throw, logged with its kept card and the cards sent back.
    EXPECT_TRUE(server.hasLine("failed=yes forced=H6 back=HQ,HA"));
    EXPECT_TRUE(server.hasLine("hand=over capture=2 optcheck=0"));
    EXPECT_EQ(server.lines("sent client=1 cmd=9 ").size(), 1u);
    EXPECT_EQ(server.lines("sent client=1 cmd=16 kind=0").size(), 1u);
    server.stop();
}

}  // namespace
