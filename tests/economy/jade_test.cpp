// The jade levels and tasks of jadetask.xml, read tolerantly, and the jade panel's layout.
#include <stdlib.h>

#include <limits>
#include <pugixml.hpp>

#include "economy/prizes.h"
#include "economy_fixture.h"
#include "platform/xml.h"

namespace economytest {
namespace {

// This parses the text, expects it to load, and hands the root element to ReadJadeTasks, as the
// file reader would.
economy::JadeTables read(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(platform::loadXml(xml, doc));
    return economy::ReadJadeTasks(doc.document_element());
}

// This is what parsing "1e400" gives: infinity. It is never a huge finite value.
constexpr double kHuge = std::numeric_limits<double>::infinity();

// The leading number is the numeric start of the text, 0 when there is none; " 1 2 " still gives
// 12. The whole number exists only when the entire text is one number. "&H" prefixes hex and "&o"
// octal: &H1F is 31 and &o17 is 15. Values that underflow become 0.
TEST(JadeNumbers, LeadingAndWholeNumbers) {
    struct Row {
        const char* text;
        double leading;
        std::optional<double> whole;
    };
    const Row rows[] = {
        {"12", 12, 12},
        {" 1 2 ", 12, std::nullopt},
        {"2.5", 2.5, 2.5},
        {"-3e2x", -300, std::nullopt},
        {"&H1F", 31, 31},
        {"&o17", 15, 15},
        {"x1", 0, std::nullopt},
        {"", 0, std::nullopt},
        {".", 0, std::nullopt},
        {"+.5", 0.5, 0.5},
        {"7:100", 7, std::nullopt},
        {"1e400", kHuge, kHuge},  // beyond a double: the tables' ranges refuse it
        {"1e-400", 0, 0},
        {"0e-400", 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(economy::JadeLeadingNumber(r.text), r.leading);
        EXPECT_EQ(economy::JadeWholeNumber(r.text), r.whole);
    }
}

// n="8" gives nine entries, with index 0 left unused. A missing lvl2 stays empty, with level 0.
// Multiples round to even: 2.5 becomes 2 and 3.5 becomes 4. A multiple starting with a letter
// reads as 0 but keeps the entry.
TEST(JadeTasks, LevelsWithGapsAndRoundedMultiples) {
    const auto t = read(
        "<jade><rank n=\"8\">"
        "<lvl1 color=\"255\" mutiple=\"2.5\"/>"
        "<lvl3 color=\"&amp;HFF00\" mutiple=\"3.5\"/>"
        "<lvl4 color=\"12\" mutiple=\"a3\"/>"
        "<lvl5 color=\"red\" mutiple=\"1\"/>"
        "<lvl6 color=\"1\" mutiple=\"1e400\"/>"
        "<lvl7 color=\"1e400\" mutiple=\"1\"/>"
        "<lvl8 color=\"1e-400\" mutiple=\"1e-400\"/>"
        "</rank></jade>");
    ASSERT_EQ(t.ranks.size(), 9u);
    EXPECT_EQ(t.ranks[1].level, 1);
    EXPECT_EQ(t.ranks[1].color, 255);
    EXPECT_EQ(t.ranks[1].mutiple, 2);
    EXPECT_EQ(t.ranks[2].level, 0);  // missing: empty
    EXPECT_EQ(t.ranks[2].color, 0);
    EXPECT_EQ(t.ranks[3].color, 0xFF00);
    EXPECT_EQ(t.ranks[3].mutiple, 4);
    EXPECT_EQ(t.ranks[4].mutiple, 0);  // starts with a letter
    EXPECT_EQ(t.ranks[4].level, 4);
    EXPECT_EQ(t.ranks[5].level, 0);  // a colour that is no number: skipped
    EXPECT_EQ(t.ranks[6].level, 0);  // a multiple beyond a double is outside 0..255
    EXPECT_EQ(t.ranks[7].level, 0);  // a colour beyond a double does not fit 32 bits
    EXPECT_EQ(t.ranks[8].level, 8);  // too small for a double: numbers, 0
    EXPECT_EQ(t.ranks[8].color, 0);
    EXPECT_EQ(t.ranks[8].mutiple, 0);
    // No task element leaves only slot 0.
    EXPECT_EQ(t.tasks.size(), 1u);
}

// The prize text is split on ';' into id:amount pairs. Ids go to prize1, amounts to prize2, and
// count is the number of pairs: "7:100;12:3" gives {7,12}, {100,3} and 2.
TEST(JadeTasks, TasksWithTheirPrizePairs) {
    const auto t = read(
        "<jade><task n=\"7\">"
        "<task_1 id=\"11\" des=\"出单3\" des2=\"胜\" prize=\"7:100;12:3\"/>"
        "<task_2 id=\"12\" des=\"a\" des2=\"b\" prize=\"5:1.5\"/>"
        "<task_3 id=\"x\" des=\"a\" des2=\"b\" prize=\"1:1\"/>"
        "<task_4 id=\"14\" des=\"a\" des2=\"b\" prize=\"\"/>"
        "<task_5 id=\"15\" des=\"a\" prize=\"1:1\"/>"
        "<task_6 id=\"16\" des=\"a\" des2=\"b\" prize=\"1:1;2\"/>"
        "<task_7 id=\"17\" des=\"a\" des2=\"b\" prize=\"1:1;2:1e400\"/>"
        "</task></jade>");
    ASSERT_EQ(t.tasks.size(), 8u);
    EXPECT_EQ(t.tasks[1].id, 11);
    EXPECT_EQ(t.tasks[1].des, "出单3");
    EXPECT_EQ(t.tasks[1].des2, "胜");
    EXPECT_EQ(t.tasks[1].count, 2);
    EXPECT_EQ(t.tasks[1].prize1, (std::vector<std::int32_t>{7, 12}));
    EXPECT_EQ(t.tasks[1].prize2, (std::vector<std::int32_t>{100, 3}));
    EXPECT_EQ(t.tasks[2].prize2, (std::vector<std::int32_t>{2}));  // 1.5 to even
    // Malformed entries stay empty; the others load.
    for (int i = 3; i <= 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.tasks[static_cast<std::size_t>(i)].id, 0);
        EXPECT_EQ(t.tasks[static_cast<std::size_t>(i)].count, 0);
    }
    EXPECT_EQ(t.ranks.size(), 1u);
}

// The rank count is negative, above a usable size, not a number, or infinite. The rank table is
// then only slot 0, while the task table with n="1" still loads.
TEST(JadeTasks, CountsThatCannotBeUsedLeaveTheirTableEmpty) {
    for (const char* n : {"-1", "40000", "abc", "1e400"}) {
        SCOPED_TRACE(n);
        const auto t = read(std::string("<jade><rank n=\"") + n +
                            "\"><lvl1 color=\"1\" mutiple=\"1\"/></rank>"
                            "<task n=\"1\"><task_1 id=\"1\" des=\"a\" des2=\"b\" "
                            "prize=\"1:1\"/></task></jade>");
        EXPECT_EQ(t.ranks.size(), 1u);
        ASSERT_EQ(t.tasks.size(), 2u);
        EXPECT_EQ(t.tasks[1].id, 1);
    }
    // A count without "n" at all.
    const auto t = read("<jade><rank><lvl1 color=\"1\" mutiple=\"1\"/></rank></jade>");
    EXPECT_EQ(t.ranks.size(), 1u);
    // Levels above 255 do not fit the level field: left empty.
    std::string many = "<jade><rank n=\"256\">";
    for (int i = 1; i <= 256; ++i)
        many += "<lvl" + std::to_string(i) + " color=\"1\" mutiple=\"1\"/>";
    const auto big = read(many + "</rank></jade>");
    ASSERT_EQ(big.ranks.size(), 257u);
    EXPECT_EQ(big.ranks[255].level, 255);
    EXPECT_EQ(big.ranks[256].level, 0);
}

// Points RAVOLT_HOME at a game folder under the test base so the jade file is read from there. The
// previous value is saved and restored, or the variable unset, so other tests see the environment
// unchanged.
class Jade : public EconomyTest {
  protected:
    Jade() {
        home = base + "/game";
        std::filesystem::create_directories(home);
        const char* old = std::getenv("RAVOLT_HOME");
        if (old)
            savedHome = old;
        ::setenv("RAVOLT_HOME", home.c_str(), 1);
    }
    ~Jade() override {
        if (savedHome)
            ::setenv("RAVOLT_HOME", savedHome->c_str(), 1);
        else
            ::unsetenv("RAVOLT_HOME");
    }
    // This writes the jade file where initJadeTask and GetJadeTask look for it. Its result is not
    // checked.
    void writeJade(const std::string& text) {
        platform::writeFile(home + "/jadetask.xml", text.data(), text.size());
    }
    std::string home;
    std::optional<std::string> savedHome;
};

// Without the file, both tables hold only slot 0. Truncated XML makes GetJadeTask fail and leaves
// the tables as they were. initJadeTask still goes on and hides the panel.
TEST_F(Jade, NoFileOrABrokenFileLeavesTheTablesEmptyAndGoesOn) {
    economy::initJadeTask(c);
    EXPECT_EQ(c.economy.JadeRank.size(), 1u);
    EXPECT_EQ(c.economy.JadeTask.size(), 1u);
    writeJade("<jade><rank n=\"2\">");
    EXPECT_FALSE(economy::GetJadeTask(c));
    EXPECT_EQ(c.economy.JadeRank.size(), 1u);
    economy::initJadeTask(c);
    EXPECT_FALSE(c.MainForm().Pic_Jadetask.Visible);
}

// Each initJadeTask reads the file again. The GBK declaration is accepted. n="3" with no levels
// gives four empty slots, and task n="1" gives two.
TEST_F(Jade, ALeaveResetReadsTheFileAgain) {
    writeJade(
        "<?xml version=\"1.0\" encoding=\"GBK\"?><jade><rank n=\"1\">"
        "<lvl1 color=\"1\" mutiple=\"1\"/></rank></jade>");
    economy::initJadeTask(c);
    EXPECT_EQ(c.economy.JadeRank.size(), 2u);
    writeJade("<jade><rank n=\"3\"></rank><task n=\"1\"/></jade>");
    economy::initJadeTask(c);
    EXPECT_EQ(c.economy.JadeRank.size(), 4u);
    EXPECT_EQ(c.economy.JadeTask.size(), 2u);
}

// The layout is checked at full scale and at 800x600 over 1024x768. Positions scale with the
// factors, and the fixed sizes do not.
TEST_F(Jade, ThePanelAndTheRewardControlsAreLaidOutHidden) {
    struct Row {
        double sx, sy;
    };
    for (Row s : {Row{1.0, 1.0}, Row{800.0 / 1024, 600.0 / 768}}) {
        SCOPED_TRACE(s.sx);
        // The scale is stored as float and read back, so the expected values use the same rounded
        // factors as the code.
        c.foundations.g_ScaleX = static_cast<float>(s.sx);
        c.foundations.g_ScaleY = static_cast<float>(s.sy);
        const double x = c.foundations.g_ScaleX, y = c.foundations.g_ScaleY;
        auto& e = c.economy;
        e.g_bJadeTimer = e.g_bJadePrize = e.g_bJadeShowing = e.g_bJadeAni = true;
        e.g_bJadeReady = true;
        e.g_JadeAniTime = 77;
        auto& f = c.MainForm();
        f.Pic_Jadetask.Visible = true;
        // Besides laying out, initJadeTask hides the panel and its controls and clears the jade
        // flags and animation time. It keeps g_bJadeReady.
        economy::initJadeTask(c);
        EXPECT_FALSE(f.Pic_Jadetask.Visible);
        EXPECT_DOUBLE_EQ(f.Pic_Jadetask.Left, 680 * x);
        EXPECT_DOUBLE_EQ(f.Pic_Jadetask.Top, 88 * y);
        EXPECT_EQ(f.Pic_Jadetask.Width, 200);
        EXPECT_EQ(f.Pic_Jadetask.Height, 70);
        const auto& medal = f.APNG_Jadefinish->surface();
        EXPECT_DOUBLE_EQ(medal.Left, 340 * x);
        EXPECT_DOUBLE_EQ(medal.Top, 171 * y);
        // The medallion is square and scaled by the vertical factor in both directions. The
        // banner's and digit's vertical offsets use the horizontal factor.
        EXPECT_DOUBLE_EQ(medal.Width, 350 * y);
        EXPECT_DOUBLE_EQ(medal.Height, 350 * y);
        const auto& banner = f.APNG_JadeKuang->surface();
        EXPECT_DOUBLE_EQ(banner.Left, medal.Left - 30 * x);
        EXPECT_DOUBLE_EQ(banner.Top, medal.Top + medal.Height - 50 * x);
        EXPECT_EQ(banner.Width, 418);
        EXPECT_EQ(banner.Height, 86);
        ASSERT_EQ(f.APNG_JadeNum.size(), 1u);
        const auto& digit = f.APNG_JadeNum[0]->surface();
        EXPECT_DOUBLE_EQ(digit.Left, banner.Left + 134 * x);
        EXPECT_DOUBLE_EQ(digit.Top, banner.Top + 27 * x);
        EXPECT_EQ(digit.Width, 22);
        for (const ui::Control* ctl : {&medal, &banner, &digit}) EXPECT_FALSE(ctl->Visible);
        EXPECT_TRUE(f.APNG_Jadefinish->running());
        EXPECT_TRUE(f.APNG_JadeKuang->running());
        EXPECT_FALSE(f.APNG_JadeNum[0]->running());
        EXPECT_FALSE(e.g_bJadeTimer);
        EXPECT_FALSE(e.g_bJadePrize);
        EXPECT_FALSE(e.g_bJadeShowing);
        EXPECT_FALSE(e.g_bJadeAni);
        EXPECT_EQ(e.g_JadeAniTime, 0);
        EXPECT_TRUE(e.g_bJadeReady);  // kept
    }
    // At full scale the medallion covers 340..690 by 171..521, the banner starts at (310, 471)
    // and the digit at (444, 498).
    c.foundations.g_ScaleX = c.foundations.g_ScaleY = 1.0f;
    economy::initJadeTask(c);
    // Left is 310 = 340 - 30, Top is 471 = 171 + 350 - 50, the digit's Left is 444 = 310 + 134,
    // and its Top is 498 = 471 + 27.
    EXPECT_EQ(c.MainForm().APNG_JadeKuang->surface().Left, 310);
    EXPECT_EQ(c.MainForm().APNG_JadeKuang->surface().Top, 471);
    EXPECT_EQ(c.MainForm().APNG_JadeNum[0]->surface().Left, 444);
    EXPECT_EQ(c.MainForm().APNG_JadeNum[0]->surface().Top, 498);
    // HideJadeTask leaves the panel hidden after a layout.
    economy::HideJadeTask(c);
    EXPECT_FALSE(c.MainForm().Pic_Jadetask.Visible);
}

}  // namespace
}  // namespace economytest
