// A whole hand against the stand-in server's script with the client as banker: the deal, a
// pass, the kitty and its bury, 25 tricks with the client's failed throw and one of the player
// across, the result, the ready exchange and the next deal. The server checks every frame the
// client sends against the script. The hand is played twice: once by a player who clicks (the
// pass, the eight cards to bury, the throw, then the hint and the play button at each turn),
// once by the client's countdowns alone.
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
#include "server_table.h"

namespace {

const std::filesystem::path kScript =
    std::filesystem::path(RAVOLT_SCRIPTS_DIR) / "hand-client-banker.txt";

// A pass, the bury, 25 plays and the ready.
constexpr const char* kAllExpected = "client frames: 28 as expected, 0 not as expected";

// The longest a hand takes here: played by clicks, about a minute.
constexpr std::int64_t kHandMs = 240'000;

class HandEndToEnd : public ::testing::Test, protected ServerTable {
  protected:
    void SetUp() override { start(kScript, 1024, 768); }
    void TearDown() override { printServerOnFailure(); }

    table::MainForm& form() { return c.MainForm(); }
    const cards::CustomRec& own() { return c.cards.custom[0]; }
    int held() { return std::clamp<int>(own().sum, 0, rules::kMaxHandCards); }

    bool raised(int slot) {
        const ui::Image* img = form().cardImage0.get(own().card[slot].ind);
        return img && img->Top < c.cards.g_CardTop;
    }
    // A left click on the card in `slot` of the hand, as the player gives it.
    void click(int slot) {
        form().cardImage0.MouseDown(own().card[slot].ind, ui::kLeftButton, 0, 0, 0);
    }
    // Raises exactly the cards of the hand for which `pick` holds, by clicking them.
    void raiseOnly(const std::function<bool(int slot)>& pick) {
        for (int i = 0; i < held(); ++i)
            if (raised(i) != pick(i))
                click(i);
    }

    bool scriptDone() { return server.hasLine("script done"); }
    bool myTurn() {
        const auto& st = c.cards;
        return st.g_bMyTurnCanPlay && st.g_bCanPlay && !st.g_bPlayed;
    }
};

TEST_F(HandEndToEnd, PlayedByClicks) {
    sit();
    int passes = 0, buries = 0, plays = 0;
    bool thrown = false;
    const bool done = watchUntil(
        [&] {
            auto& f = form();
            const int pass = rules::kPassButton;
            if (f.jiaozhu.exists(pass) && f.jiaozhu[pass].Visible && f.jiaozhu[pass].Enabled) {
                f.jiaozhu.Click(pass);
                ++passes;
            }
            // The kitty arrives raised; the player buries the last eight cards of the hand.
            if (f.ImageGaiPai.Visible && c.cards.g_bKittyCover && !c.cards.g_bDealing &&
                held() == rules::kMaxHandCards) {
                const int first = rules::firstAutoBuriedSlot(held());
                raiseOnly([&](int slot) { return slot >= first; });
                f.ImageGaiPai.Click();
                ++buries;
            }
            if (!myTurn())
                return;
            if (!thrown) {
                // The lead of the first trick: a throw of three clubs the table takes back.
                const std::set<std::string> throwCards = {"CJ", "C8", "C3"};
                raiseOnly([&](int slot) {
                    return throwCards.count(peer::cardText(own().card[slot].value)) > 0;
                });
                thrown = true;
            } else {
                f.Operation.Click(1);  // the hint
            }
            f.Operation.Click(0);  // the play
            ++plays;
        },
        [&] { return scriptDone(); }, kHandMs);
    ASSERT_TRUE(done) << server.output;
    EXPECT_TRUE(server.hasLine(kAllExpected)) << server.output;
    EXPECT_FALSE(server.hasLine("NOT as expected")) << server.output;
    EXPECT_TRUE(server.hasLine("seat=1 throw ")) << "the client's throw did not fail";
    EXPECT_GE(passes, 1);
    EXPECT_GE(buries, 1);
    EXPECT_GE(plays, 25);
    // Nothing ran out for the player.
    EXPECT_FALSE(server.hasLine("the table plays")) << server.output;
    EXPECT_FALSE(server.hasLine("timed out")) << server.output;
}

// The same script with short countdowns: declaring and the kitty 3 s, each turn 2 s.
std::string withShortCountdowns(std::string script) {
    const std::pair<const char*, const char*> shorter[] = {
        {"seconds=15", "seconds=3"},
        {"kitty seconds=10", "kitty seconds=3"},
        {"start-tricks seconds=5", "start-tricks seconds=2"}};
    for (const auto& [from, to] : shorter)
        for (auto at = script.find(from); at != std::string::npos; at = script.find(from, at))
            script.replace(at, std::string(from).size(), to);
    return script;
}

class HandLeftAlone : public HandEndToEnd {
  protected:
    void SetUp() override {
        std::ifstream in(kScript);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(text.empty()) << kScript;
        start(writeScript(withShortCountdowns(text)), 1024, 768);
    }
};

TEST_F(HandLeftAlone, PlayedByItsCountdowns) {
    sit();
    ASSERT_TRUE(waitFor([&] { return scriptDone(); }, kHandMs)) << server.output;
    EXPECT_TRUE(server.hasLine(kAllExpected)) << server.output;
    EXPECT_FALSE(server.hasLine("NOT as expected")) << server.output;
    EXPECT_TRUE(server.hasLine("await-play the client played")) << server.output;
    EXPECT_FALSE(server.hasLine("the table plays")) << server.output;
    EXPECT_FALSE(server.hasLine("timed out")) << server.output;
}

}  // namespace
