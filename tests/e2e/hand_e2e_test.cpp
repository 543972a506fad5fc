// A whole hand against the stand-in server's script with the client as banker: the deal, a
// pass, the kitty and its bury, 25 tricks with the client's failed throw and one of the player
// across, the result, the ready exchange and the next deal. The server checks every frame the
// client sends against the script. The hand is played twice: once by a player who clicks (the
// pass, the eight cards to bury, the throw, then the hint and the play button at each turn),
// once by the client's countdowns alone; and a player buries at once, as the bury button shows.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cards/input.h"
#include "deck.h"
#include "rules/declaring.h"
#include "rules/kitty.h"
#include "table_fixtures.h"

namespace {

using HandEndToEnd = BankerHand;

TEST_F(HandEndToEnd, PlayedByClicks) {
    sit();
    int passes = 0, buries = 0, plays = 0;
    bool thrown = false;
    const bool done = watchUntil(
        [&] {
            auto& f = form();
            passes += passIfAsked();
            // The kitty arrives raised; the player buries the last eight cards of the hand.
            buries += buryIfAsked();
            if (!myTurn())
                return;
            if (!thrown) {
                // The lead of the first trick: a throw of three clubs the table takes back.
                raiseTheThrow();
                thrown = true;
            } else {
                f.Operation.Click(1);  // the hint
            }
            f.Operation.Click(0);  // the play
            ++plays;
        },
        [&] { return scriptDone(); }, kHandMs);
    ASSERT_TRUE(done) << server.output;
    EXPECT_TRUE(server.hasLine(kBankerHandExpected)) << server.output;
    EXPECT_FALSE(server.hasLine("NOT as expected")) << server.output;
    EXPECT_TRUE(server.hasLine("seat=1 throw ")) << "the client's throw did not fail";
    EXPECT_GE(passes, 1);
    EXPECT_GE(buries, 1);
    EXPECT_GE(plays, 25);
    // Nothing ran out for the player.
    EXPECT_FALSE(server.hasLine("the table plays")) << server.output;
    EXPECT_FALSE(server.hasLine("timed out")) << server.output;
    expectMainTimerRested();
}

// A person who passes at once and buries the eight cards the script names the moment the bury
// button shows: the kitty comes once the deal has been drawn and sorted, so the eight go out in
// the order of the hand and the table takes them.
TEST_F(HandEndToEnd, ABuryAtOnceGoesOutInTheOrderOfTheHand) {
    sit();
    const std::set<std::string> chosen = {"DJ", "D9", "D8", "D7", "D6", "D5", "D4"};
    bool buried = false, drawing = true;
    int raisedCount = 0;
    const bool done = watchUntil(
        [&] {
            passIfAsked();
            auto& f = form();
            if (buried || !f.ImageGaiPai.Visible || !c.cards.g_bKittyCover)
                return;
            drawing = c.cards.g_bDealing;
            raiseOnly(
                [&](int slot) { return chosen.count(peer::cardText(own().card[slot].value)) > 0; });
            for (int i = 0; i < held(); ++i) raisedCount += raised(i) ? 1 : 0;
            f.ImageGaiPai.Click();
            buried = true;
        },
        [&] { return server.hasLine("client cmd=4 "); }, kHandMs);
    ASSERT_TRUE(done) << server.output;
    EXPECT_FALSE(drawing) << "the kitty came while the deal was still drawn";
    EXPECT_EQ(raisedCount, rules::kKittyCards);
    EXPECT_TRUE(server.hasLine("client cmd=4 as expected")) << server.output;
    EXPECT_FALSE(server.hasLine("not in the order of the hand")) << server.output;
}

// The same script with short countdowns: declaring and the kitty 3 s, each turn 2 s.
std::string withShortCountdowns(std::string script) {
    const std::pair<const char*, const char*> shorter[] = {
        {"seconds=15", "seconds=3"},
        {"kitty seconds=60", "kitty seconds=3"},
        {"start-tricks seconds=5", "start-tricks seconds=2"}};
    for (const auto& [from, to] : shorter)
        for (auto at = script.find(from); at != std::string::npos; at = script.find(from, at))
            script.replace(at, std::string(from).size(), to);
    return script;
}

class HandLeftAlone : public HandEndToEnd {
  protected:
    void SetUp() override {
        std::ifstream in(kBankerHandScript);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(text.empty()) << kBankerHandScript;
        start(writeScript(withShortCountdowns(text)), 1024, 768);
    }
};

TEST_F(HandLeftAlone, PlayedByItsCountdowns) {
    sit();
    ASSERT_TRUE(waitFor([&] { return scriptDone(); }, kHandMs)) << server.output;
    EXPECT_TRUE(server.hasLine(kBankerHandExpected)) << server.output;
    EXPECT_FALSE(server.hasLine("NOT as expected")) << server.output;
    EXPECT_TRUE(server.hasLine("await-play the client played")) << server.output;
    EXPECT_FALSE(server.hasLine("the table plays")) << server.output;
    EXPECT_FALSE(server.hasLine("timed out")) << server.output;
    expectMainTimerRested();
}

}  // namespace
