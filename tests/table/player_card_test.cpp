// The player card over each seat and the wealth tooltip.
#include "around_fixture.h"

namespace aroundtest {
namespace {

class PlayerCard : public AroundTest {
  protected:
    // Fills all four seat records with values built from the seat index, so each caption on the
    // card can be traced to one seat; seat 2 is the only one with sex 0.
    void seatPlayers() {
        const char* names[4] = {"Li", "小周", "阿梅", "老陈"};
        for (int i = 0; i < 4; ++i) {
            auto& d = c.foundations.Detail[i];
            d.username = names[i];
            d.sex = i == 2 ? 0 : 1;
            d.area = "北京";
            d.gameScore = 100 * i;
            d.memberLevel = i;
            d.logins = 10 + i;
            d.drops = i;
            d.wins = 20 + i;
            d.losses = 5 + i;
        }
    }
};

// Each seat is tried at both scales; the card is unloaded first so every placement comes from a
// fresh load rather than from where the previous seat left it.
TEST_F(PlayerCard, PlacePerSeatAtBothScales) {
    seatPlayers();
    for (bool reduced : {false, true}) {
        if (reduced)
            reducedScale();
        for (int seat = 0; seat < 4; ++seat) {
            SCOPED_TRACE(std::to_string(seat) + (reduced ? " reduced" : " full"));
            c.Information.unload();
            table::Tou_MouseMove(c, seat);
            auto& card = c.Information();
            ASSERT_TRUE(card.Visible);
            EXPECT_FALSE(card.TopMost);
            // Seats 0 and 1 share the window's left edge, while seats 2 and 3 move a third
            // (341.33) and two thirds (682.67) of 1024 to the right, on the same 1024 basis at
            // both scales.
            const double thirds[4] = {0, 0, 1024 / 3.0, 2048 / 3.0};
            EXPECT_DOUBLE_EQ(card.Left, 100 + thirds[seat]);
            // For example, seat 0 at full scale gives 50 + 0.42 × 768 = 372.56, and at reduced
            // scale 50 + 0.3 × 768 = 280.4; the other seats give 50 + 0.11 × 768 = 134.48 at
            // either scale.
            const double share = seat == 0 ? (reduced ? 0.3 : 0.42) : 0.11;
            EXPECT_DOUBLE_EQ(card.Top, 50 + share * 768);
        }
    }
}

// For seat 2, seatPlayers gives score 200, level 2, logins 12, drops 2, wins 22 and losses 7,
// which are the expected captions in row order.
TEST_F(PlayerCard, NineRowsFromTheSeatsRecord) {
    seatPlayers();
    table::Tou_MouseMove(c, 2);
    auto& card = c.Information();
    const std::vector<std::string> want = {"阿梅", "女", "北京", "200", "高级会员",
                                           "12",   "2",  "22",   "7"};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(card.Inf[k].Caption, want[k]) << k;
        EXPECT_TRUE(card.Inf[k].Visible) << k;
        EXPECT_DOUBLE_EQ(card.Inf[k].Left, 128);
        // Rows start at 40 and step by 32, so the ninth row sits at 296, and each title shares its
        // value's top.
        EXPECT_DOUBLE_EQ(card.Inf[k].Top, 40 + 32 * k);
        EXPECT_DOUBLE_EQ(card.Title[k].Top, 40 + 32 * k);
    }
    const std::vector<std::string> titles = {"玩家昵称", "性    别", "所 在 地",
                                             "积    分", "会员等级", "登录次数",
                                             "掉线次数", "胜场次数", "败场次数"};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(card.Title[k].Caption, titles[k]) << k;
    EXPECT_DOUBLE_EQ(card.Title[0].Left, 22);
    EXPECT_DOUBLE_EQ(card.Title[1].Left, 24);
    // The values as the card's load makes them.
    EXPECT_TRUE(card.Inf[0].AutoSize);
    EXPECT_EQ(card.Inf[0].Font.Size, 12);
    EXPECT_EQ(card.Inf[0].BackStyle, 0);
    EXPECT_EQ(card.Inf[0].ForeColor, ui::rgb(128, 255, 128));
    EXPECT_EQ(card.Alpha, 200);
    EXPECT_EQ(card.picture().resource, table::kInformationBackground);
}

// Levels 9 and -2 lie outside the named levels and must give an empty caption; the card is hidden
// before each move so a fresh showing has to clear the previous level's name.
TEST_F(PlayerCard, MemberLevelsSexAndALevelOutsideTheTable) {
    seatPlayers();
    auto& d = c.foundations.Detail[1];
    const std::pair<double, std::string> levels[] = {
        {0, "非会员"}, {4, "黄金会员"}, {6, "钻石会员"}, {9, ""}, {5, "铂金会员"}, {-2, ""}};
    for (auto [level, name] : levels) {
        d.memberLevel = level;
        c.Information().Hide();
        table::Tou_MouseMove(c, 1);
        EXPECT_EQ(c.Information->Inf[4].Caption, name) << level << " shows no stale name";
    }
    // Only sex 0 gives the female text; any other value, such as 7, gives the male text.
    for (auto [sex, text] : {std::pair<int, const char*>{0, "女"}, {1, "男"}, {7, "男"}}) {
        d.sex = static_cast<std::uint8_t>(sex);
        c.Information().Hide();
        table::Tou_MouseMove(c, 1);
        EXPECT_EQ(c.Information->Inf[1].Caption, text);
    }
}

// All four controls over seat 3 must produce the same card as the avatar, with seat 3's name and
// the two-thirds offset 100 + 682.67.
TEST_F(PlayerCard, TheLabelsOpenTheSameCardAsTheAvatar) {
    seatPlayers();
    auto& f = c.MainForm();
    using Move = std::function<void()>;
    const std::pair<const char*, Move> openers[] = {
        {"avatar", [&] { f.Tou.MouseMove(3, 0, 0, 1, 1); }},
        {"name", [&] { f.Nid.MouseMove(3, 0, 0, 1, 1); }},
        {"level", [&] { f.Level.MouseMove(3, 0, 0, 1, 1); }},
        {"coins", [&] { f.Cash.MouseMove(3, 0, 0, 1, 1); }},
    };
    for (const auto& [what, open] : openers) {
        SCOPED_TRACE(what);
        c.Information.unload();
        open();
        ASSERT_TRUE(c.Information->Visible);
        EXPECT_EQ(c.Information->Inf[0].Caption, "老陈");
        EXPECT_DOUBLE_EQ(c.Information->Left, 100 + 2048 / 3.0);
    }
}

TEST_F(PlayerCard, AnOpenCardKeepsItsPlayerAndAnEmptySeatShowsNone) {
    seatPlayers();
    // The second move happens while the card is still open, so the card keeps seat 1's player
    // instead of switching to seat 2.
    table::Tou_MouseMove(c, 1);
    table::Tou_MouseMove(c, 2);
    EXPECT_EQ(c.Information->Inf[0].Caption, "小周");
    c.Information().Hide();
    c.foundations.Detail[3].username.clear();
    table::Tou_MouseMove(c, 3);
    EXPECT_FALSE(c.Information->Visible);
    // Seats -1 and 4 fall outside the four seats and open nothing.
    for (int seat : {-1, 4}) table::Tou_MouseMove(c, seat);
    EXPECT_FALSE(c.Information->Visible);
    // A later showing reads the record afresh.
    c.foundations.Detail[1].wins = 99;
    table::Tou_MouseMove(c, 1);
    EXPECT_EQ(c.Information->Inf[7].Caption, "99");
}

// With a rate of 0 a move leaves the existing tooltips alone; with rate 2, a move over the label
// writes the same text into both the icon's tooltip and the label's tooltip.
TEST_F(PlayerCard, WealthTooltip) {
    auto& f = c.MainForm();
    f.Imgwealth.ToolTipText = "earlier";
    f.lbwealth.ToolTipText = "earlier";
    f.lbwealth.Caption = "2";
    c.table.g_WealthRate = 0;
    f.Imgwealth.MouseMove(0, 0, 1, 1);
    EXPECT_EQ(f.Imgwealth.ToolTipText, "earlier");
    c.table.g_WealthRate = 2;
    f.lbwealth.MouseMove(0, 0, 1, 1);
    EXPECT_EQ(f.Imgwealth.ToolTipText, "财富加倍 ×2");
    EXPECT_EQ(f.lbwealth.ToolTipText, "财富加倍 ×2");
}

}  // namespace
}  // namespace aroundtest
