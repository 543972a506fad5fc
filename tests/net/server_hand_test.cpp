// The stand-in server's scripted hand: the script reader's hand lines, the hand played on
// paper, the exact bytes of the kitty, bury, trick, result and continue frames, the checks of
// the client's frames, and whole hands on the virtual clock against a raw client that keeps
// its cards from the table's frames alone and plays as the client's rules make it play.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "client_frames.h"
#include "deck.h"
#include "hand.h"
#include "platform/virtual_runtime.h"
#include "rules/hint.h"
#include "rules/sort.h"
#include "script.h"
#include "table_frames.h"
#include "table_run.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using peer::CardValue;
using peer::TableFrame;

CardValue card(const char* text) {
    CardValue c = 0;
    EXPECT_TRUE(peer::cardFromText(text, c)) << text;
    return c;
}

std::vector<CardValue> cards(std::initializer_list<const char*> texts) {
    std::vector<CardValue> out;
    for (const char* t : texts) out.push_back(card(t));
    return out;
}

// A frame of zeros but for the given runs of bytes.
[[maybe_unused]] TableFrame frameWith(std::initializer_list<std::pair<std::size_t, Bytes>> runs) {
    TableFrame f{};
    for (const auto& [at, bytes] : runs)
        for (std::size_t i = 0; i < bytes.size(); ++i) f[at + i] = bytes[i];
    return f;
}

// "" when equal; otherwise the differing bytes as "at:got/want".
[[maybe_unused]] std::string diff(const TableFrame& got, const TableFrame& want) {
    std::string out;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i])
            out += std::to_string(i) + ":" + std::to_string(got[i]) + "/" +
                   std::to_string(want[i]) + " ";
    return out;
}

[[maybe_unused]] peer::Script parsed(const std::string& text) {
    peer::Script s;
    peer::ScriptError e;
    EXPECT_TRUE(peer::parseScript(text, s, e)) << "line " << e.line << ": " << e.message;
    return s;
}

std::string readFile(const std::string& file) {
    std::ifstream in(std::string(RAVOLT_SERVER_SCRIPTS) + "/" + file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

peer::Script loaded(const std::string& file) {
    peer::Script s;
    peer::ScriptError e;
    EXPECT_TRUE(peer::loadScriptFile(std::string(RAVOLT_SERVER_SCRIPTS) + "/" + file, s, e))
        << e.line << ": " << e.message;
    return s;
}

std::uint32_t le32(const TableFrame& f, std::size_t at) {
    return std::uint32_t{f[at]} | std::uint32_t{f[at + 1]} << 8 | std::uint32_t{f[at + 2]} << 16 |
           std::uint32_t{f[at + 3]} << 24;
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
    const std::vector<K> kinds = {K::Deal,      K::Declare,   K::AwaitDeclaration,
                                  K::Kitty,     K::AwaitBury, K::StartTricks,
                                  K::AwaitPlay, K::Play,      K::Play,
                                  K::Play,      K::Play,      K::AwaitPlay,
                                  K::Continue};
    ASSERT_EQ(s.steps.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(s.steps[i].kind, kinds[i]) << i;
    EXPECT_TRUE(s.steps[0].plansHand);
    EXPECT_EQ(s.steps[2].expect, peer::kExpectPass);
    EXPECT_EQ(s.steps[2].timeoutMs, 2000);
    EXPECT_EQ(s.steps[3].banker, 1);
    EXPECT_EQ(s.steps[3].seconds, 12);
    EXPECT_EQ(peer::cardsText(s.steps[4].want), "DJ,D9,D8,D7,D6,D5,D4,D4");
    EXPECT_EQ(s.steps[4].timeoutMs, 3000);
    EXPECT_EQ(s.steps[5].seconds, 6);
    const peer::Step& thrown = s.steps[6];
    EXPECT_EQ(peer::cardsText(thrown.want), "CJ,C8,C3");
    EXPECT_EQ(peer::cardsText(thrown.forced), "C3");
    EXPECT_EQ(peer::cardsText(thrown.hint), "C3");
    EXPECT_EQ(thrown.timeoutMs, 4000);
    EXPECT_EQ(s.steps[7].seat, 8);
    EXPECT_EQ(s.steps[9].winner, 2);
    // Without cards the client is expected to play its hint: the left leads D8, the client
    // holds no diamond and plays its first card of the hand's order.
    EXPECT_TRUE(s.steps[11].listed.empty());
    EXPECT_EQ(peer::cardsText(s.steps[11].want), peer::cardsText(s.steps[11].hint));
    EXPECT_EQ(s.steps[11].want.size(), 1u);
    EXPECT_TRUE(s.steps[12].shuffle);
    EXPECT_TRUE(s.steps[12].offerSeat);

    // The result of a whole hand, with its settings.
    std::string text = readFile("hand-client-banker.txt");
    const std::string plain = "result base=100";
    text.replace(text.find(plain), plain.size(),
                 "result base=300 mode=0 state=2 currency=2 cap=yes");
    const peer::Script whole = parsed(text);
    auto result = std::find_if(whole.steps.begin(), whole.steps.end(),
                               [](const peer::Step& st) { return st.kind == K::Result; });
    ASSERT_NE(result, whole.steps.end());
    EXPECT_EQ(result->result.base, 300u);
    EXPECT_EQ(result->result.mode, 0);
    EXPECT_EQ(result->result.state, 2);
    EXPECT_EQ(result->result.currency, 2);
    EXPECT_TRUE(result->result.cap);
}

TEST(HandScript, DefaultsOfTheHandLines) {
    // The client declares its 2 of clubs and so becomes the first hand's banker.
    const peer::Script s = parsed(
        "seed 3\n0ms deal\n0ms await-declaration expect=clubs\n0ms kitty\n0ms await-bury\n"
        "0ms start-tricks\n0ms continue\n");
    ASSERT_EQ(s.steps.size(), 6u);
    EXPECT_EQ(s.steps[1].expect, peer::kClubs);
    EXPECT_EQ(s.steps[1].expectCards, 1);
    EXPECT_EQ(s.steps[2].banker, -1) << "the banker the declarations made";
    EXPECT_EQ(s.steps[2].seconds, 30);
    // The last eight of the client's 33 cards, sorted with clubs as trumps: its diamonds.
    EXPECT_EQ(peer::cardsText(s.steps[3].want), "DJ,D9,D8,D7,D6,D5,D4,D4");
    EXPECT_EQ(s.steps[4].seconds, 15);
    EXPECT_FALSE(s.steps[5].shuffle);
    EXPECT_FALSE(s.steps[5].offerSeat);
    // A stand-in banker buries the kitty it took when its line names no cards.
    const peer::Script left = parsed(
        "seed 3\n0ms deal\n0ms declare seat=left suit=hearts\n"
        "0ms await-declaration expect=pass\n0ms kitty\n0ms bury\n");
    EXPECT_EQ(peer::cardsText(left.steps[4].want), peer::cardsText(peer::dealCards(3).kitty));
    // A deal that plays no hand takes any declaration.
    EXPECT_FALSE(parsed("seed 3\n0ms deal\n0ms await-declaration\n").steps[0].plansHand);
}

TEST(HandScript, ABadHandLineIsReportedWithItsNumber) {
    struct Row {
        std::string text;
        int line;
        std::string why;
    };
    const std::string head = kHandHead;  // lines 1..7
    const std::string throwAt8 = head + "0ms await-play cards=CJ,C8,C3 forced=C3\n";
    const std::vector<Row> rows = {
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
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        peer::Script s;
        peer::ScriptError e;
        EXPECT_FALSE(peer::parseScript(r.text, s, e));
        EXPECT_EQ(e.line, r.line) << e.message;
        EXPECT_NE(e.message.find(r.why), std::string::npos) << e.message;
    }
}

// ---------------------------------------------------------------------------------------------
// A raw client: it keeps its cards, the trump and the trick's lead from the table's frames as
// the client does, passes when a stand-in declares, buries the last eight cards of its sorted
// hand, plays its hint at each turn (or the cards its plan names for that turn) and gets ready
// after the result. Its answers wait in `outbox` until the test hands them over.

struct RawClient {
    int seat = 1;
    peer::Echo echo{0, 0};
    rules::Trump trump;
    std::vector<CardValue> hand;
    std::vector<CardValue> buried;
    std::vector<CardValue> ownPlayed;
    rules::Lead lead;
    bool leading = false;
    int trickTurn = 0;
    int turns = 0;
    std::map<int, std::vector<CardValue>> plan;  // own turn (from 0) -> the cards to play
    std::vector<TableFrame> outbox;

    std::vector<CardValue> sorted() const {
        return rules::sortbyval(trump, rules::sortbyhs(trump, hand));
    }
    TableFrame blank(int command) const {
        TableFrame f{};
        f[3] = static_cast<std::uint8_t>(command);
        f[6] = static_cast<std::uint8_t>(seat);
        f[260] = echo[0];
        f[261] = echo[1];
        return f;
    }
    void remove(std::uint8_t index) {
        auto it = std::find_if(hand.begin(), hand.end(),
                               [&](CardValue c) { return rules::serverIndex(c) == index; });
        ASSERT_NE(it, hand.end()) << "index " << int(index);
        hand.erase(it);
    }
    // The cards of `wanted` (faces and suits) taken from the hand in its order.
    std::vector<CardValue> take(const std::vector<CardValue>& wanted) const {
        std::vector<CardValue> from = sorted(), out;
        for (CardValue w : wanted) {
            auto it = std::find_if(from.begin(), from.end(),
                                   [&](CardValue c) { return rules::sameCard(c, w); });
            EXPECT_NE(it, from.end()) << peer::cardText(w);
            if (it == from.end())
                continue;
            out.push_back(*it);
            from.erase(it);
        }
        return out;
    }

    void receive(const TableFrame& f) {
        echo = {f[260], f[261]};
        switch (f[3]) {
            case 1:
                hand.clear();
                for (int i = 0; i < f[8]; ++i) hand.push_back(le32(f, 16 + 4 * std::size_t(i)));
                trump = {f[12], 0};
                break;
            case 10:
                if (f[8] == 1 || f[8] == 2 || f[8] == 9)
                    trump.g_zhuhuase = f[12];
                if ((f[8] == 1 || f[8] == 2) && f[14] != seat && f[14] != 10) {
                    TableFrame pass = blank(10);
                    pass[11] = f[14];
                    pass[13] = f[13];
                    pass[14] = f[14];
                    outbox.push_back(pass);
                }
                break;
            case 3:
                if (trump.g_zhuhuase > 8)
                    trump.g_zhuhuase = 0;
                if (f[6] == seat) {
                    for (int i = 0; i < f[8]; ++i) hand.push_back(le32(f, 16 + 4 * std::size_t(i)));
                    const std::vector<CardValue> s = sorted();
                    buried.assign(s.end() - 8, s.end());
                    TableFrame bury = blank(4);
                    for (std::size_t k = 0; k < 8; ++k) {
                        bury[16 + k] = rules::serverIndex(buried[k]);
                        bury[12] =
                            static_cast<std::uint8_t>(bury[12] + peer::cardPoints(buried[k]));
                        remove(rules::serverIndex(buried[k]));
                    }
                    outbox.push_back(bury);
                }
                break;
            case 4:
                if (f[6] == seat) {
                    hand.insert(hand.end(), buried.begin(), buried.end());
                    for (std::size_t k = 0; k < 8; ++k) remove(f[16 + k]);
                }
                break;
            case 6:
                trick(f);
                break;
            case 9:
                outbox.push_back([&] {
                    TableFrame ready = blank(16);
                    ready[15] = 1;
                    return ready;
                }());
                break;
            default:
                break;
        }
    }

    void trick(const TableFrame& f) {
        if (trump.g_zhuhuase > 8)
            trump.g_zhuhuase = 0;
        leading = f[15] == 1;
        if (leading)
            trickTurn = 0;
        ++trickTurn;
        if (f[17] > 0) {
            if (trickTurn == 2) {
                const rules::RecordedLead r = rules::recordLead(f);
                lead = r.lead;
                if (r.clearsTrumpSuit)
                    trump.g_zhuhuase = 0;
            }
            if (f[15] == 2) {
                lead.formerNum = f[144];
                lead.formerType = f[145];
                lead.formerHS = f[146] >= 9 ? 0 : f[146];
                lead.formerZhu = f[147] == 1;
                lead.LeadSingles = lead.LeadTractors = 0;
                lead.LeadTractorLen = {};
                if (f[6] == seat) {
                    ownPlayed.clear();
                    for (int k = 0; k < f[17] - f[144]; ++k) {
                        const std::size_t at = 149 + 2 * std::size_t(f[144]) + 4 * std::size_t(k);
                        hand.push_back(std::uint32_t{f[at]} << 24 | std::uint32_t{f[at + 1]} << 16 |
                                       std::uint32_t{f[at + 2]} << 8 | f[at + 3]);
                    }
                }
            } else if (f[6] == seat) {
                hand.insert(hand.end(), ownPlayed.begin(), ownPlayed.end());
                ownPlayed.clear();
                for (int i = 0; i < lead.formerNum; ++i) remove(f[226 + std::size_t(i)]);
            }
        }
        if (f[11] == seat && f[7] != 0 && f[15] < 10)
            play(f[7]);
    }

    void play(int optcheck) {
        const std::vector<CardValue> s = sorted();
        std::vector<CardValue> selection;
        auto planned = plan.find(turns++);
        if (planned != plan.end()) {
            selection = take(planned->second);
        } else {
            const std::vector<int> slots =
                leading ? rules::ChuPaiTishi(s) : rules::YaPaiTishi(trump, lead, s);
            for (int slot : slots) selection.push_back(s[std::size_t(slot)]);
        }
        std::vector<CardValue> inOrder;
        for (CardValue c : s)
            if (std::find(selection.begin(), selection.end(), c) != selection.end())
                inOrder.push_back(c);
        const rules::PlayVerdict v =
            rules::checkPlay(trump, lead, leading, static_cast<std::uint8_t>(seat), s, inOrder);
        ASSERT_TRUE(v.accepted) << peer::cardsText(inOrder);
        TableFrame f = v.frame;
        f[7] = static_cast<std::uint8_t>(optcheck);
        f[260] = echo[0];
        f[261] = echo[1];
        outbox.push_back(f);
        for (CardValue c : inOrder) remove(rules::serverIndex(c));
        ownPlayed = inOrder;
    }
};

// A table on the virtual clock with a raw client at seat 1.
struct HandTable : ::testing::Test {
    platform::VirtualRuntime rt;
    std::vector<TableFrame> sent;
    std::vector<std::string> log;
    std::unique_ptr<peer::TableRun> table;
    RawClient client;
    bool answer = true;  // the raw client answers the frames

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
        for (std::int64_t t = 0; t < ms && !table->finished(); t += 50) {
            std::vector<TableFrame> out;
            out.swap(client.outbox);
            for (const TableFrame& f : out) table->onFrame(f.data());
            rt.advance(50);
        }
    }
    void to(const TableFrame& f) { table->onFrame(f.data()); }
    int count(const std::string& part) const {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    bool logged(const std::string& part) const { return count(part) > 0; }
    std::string notExpected() const {
        std::string out;
        for (const std::string& l : log)
            if (l.find("NOT as expected") != std::string::npos)
                out += l + "\n";
        return out;
    }
    std::vector<TableFrame> frames(int command) const {
        std::vector<TableFrame> out;
        for (const TableFrame& f : sent)
            if (f[3] == command)
                out.push_back(f);
        return out;
    }
};

// ---------------------------------------------------------------------------------------------
// Whole hands

// The script line of the client's first play.
std::string firstPlayLine(const peer::Script& script) {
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
    runFor(600000);
    ASSERT_TRUE(table->finished()) << log.back();
    EXPECT_EQ(notExpected(), "");
    EXPECT_TRUE(logged("client frames: 28 as expected, 0 not as expected"));
    EXPECT_EQ(count("client cmd=10 as expected"), 1);
    EXPECT_EQ(count("client cmd=4 as expected"), 1);
    EXPECT_EQ(count("client cmd=7 as expected"), 25);
    EXPECT_EQ(count("client cmd=16 as expected"), 1);
    EXPECT_TRUE(logged("client cmd=7 as expected (line " + firstPlayLine(script) +
                       "): cards=C3,C8,CJ (a throw that fails)"));
    // Both failed throws, and every card of the client played.
    const auto plays = frames(6);
    EXPECT_EQ(
        std::count_if(plays.begin(), plays.end(), [](const TableFrame& f) { return f[15] == 2; }),
        2);
    EXPECT_TRUE(client.ownPlayed.empty());
    // The result: the client's failed throw counted on its record.
    const auto results = frames(9);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0][36 + 7], 1) << "the client's record counts its failed throw";
    EXPECT_EQ(results[0][36 + 6], 2) << "the banker gives up the bank";
    EXPECT_EQ(results[0][36 + 90 + 6], 4) << "the player on the right banks next";
    // Then the ready marks and the next deal, which the client holds now.
    EXPECT_EQ(sent.back()[3], 1);
    EXPECT_EQ(sent.back()[13], 8);
    EXPECT_EQ(client.hand.size(), 25u);
}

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
    EXPECT_TRUE(logged("client frames: 27 as expected, 0 not as expected"));
    EXPECT_EQ(count("client cmd=7 as expected"), 25);
    EXPECT_EQ(count("client cmd=4"), 0);
    // The kitty went to the left without its cards; its bury named the kitty it took.
    const auto kitty = frames(3);
    ASSERT_EQ(kitty.size(), 1u);
    EXPECT_EQ(kitty[0][6], 2);
    EXPECT_EQ(kitty[0][8], 0);
    const auto bury = frames(4);
    ASSERT_EQ(bury.size(), 1u);
    EXPECT_EQ(bury[0][6], 2);
    // The catchers won the last trick: its frame carries the capture multiplier; the result
    // counts the kitty twice on the catchers' records.
    const auto plays = frames(6);
    EXPECT_EQ(plays.back()[15], 10);
    EXPECT_EQ(plays.back()[8], 2);
    const TableFrame result = frames(9).at(0);
    EXPECT_EQ(result[36 + 2], 2);
    EXPECT_EQ(result[36 + 16], 1) << "the client is among the winners";
    EXPECT_EQ(result[36 + 30 + 6], 2) << "the banker gives up the bank";
    EXPECT_EQ(result[36 + 6], 4) << "the client banks next";
}

}  // namespace
