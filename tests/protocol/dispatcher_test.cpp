#include <gtest/gtest.h>

#include "link_fixture.h"

namespace {

using namespace linktest;
using protocol::MsgDecode;

class Dispatcher : public Link {};

TEST_F(Dispatcher, EchoBytesAreKeptFromEveryCommandButTheChatReconnectAndMatchRanges) {
    struct Row {
        std::uint8_t command;
        bool changes;
    };
    const Row rows[] = {{19, false}, {29, false}, {71, false}, {72, false},
                        {80, false}, {99, false}, {70, true},  {100, true},
                        {2, true},   {3, true},   {24, true},  {45, true}};
    for (const auto& row : rows) {
        p.EchoBytes = {1, 2};
        MsgDecode(c, MakeFrame(row.command, {{15, 1}, {260, 0xA0}, {261, 0xB0}}));
        const bool changed = p.EchoBytes[0] == 0xA0 && p.EchoBytes[1] == 0xB0;
        EXPECT_EQ(changed, row.changes) << int(row.command);
    }
}

TEST_F(Dispatcher, SuccessfulLogin) {
    c.MainForm().Sysmsg[0].AddItem("old");
    c.MainForm().WebBrowser1.Visible = false;
    p.g_bLoginSent = true;
    p.g_bHold1 = true;
    p.HeldMsg1[5] = 7;
    MsgDecode(c, MakeFrame(18, {{11, 9}, {15, 1}}));
    EXPECT_TRUE(p.g_bInRoom);
    EXPECT_TRUE(p.g_bCanReconnect);
    EXPECT_FALSE(p.g_bLoginSent);
    EXPECT_FALSE(p.g_bHold1);
    EXPECT_EQ(p.HeldMsg1[5], 0);
    EXPECT_TRUE(p.g_bTimeLimit);
    EXPECT_EQ(p.g_TimeoutLimit, 2);
    EXPECT_EQ(p.g_MinTurnSeconds, 9);
    EXPECT_TRUE(c.MainForm().TimerKeepAlive.Enabled());
    EXPECT_EQ(c.MainForm().TimerKeepAlive.Interval(), 5000);
    EXPECT_EQ(c.MainForm().Sysmsg[0].items(), std::vector<std::string>{"连接服务器成功！"});
    EXPECT_EQ(c.MainForm().Sysmsg[1].List(0).rfind("欢迎进入", 0), 0u);
    EXPECT_EQ(postedMessages(), std::vector<int>{protocol::WM_HALL_LOGIN});
    EXPECT_TRUE(p.g_AdUrl.empty());
    EXPECT_FALSE(c.MainForm().WebBrowser1.Visible) << "no advertisement page without an address";
    EXPECT_TRUE(c.MainForm().WebBrowser1.LocationURL.empty());
}

TEST_F(Dispatcher, LoginInBossModeAndWithAnAdvertisement) {
    c.table.g_bBossMode = true;
    Frame f = MakeFrame(18, {{11, 9}, {15, 1}});
    const std::string url = "http://ad.example/x";
    std::copy(url.begin(), url.end(), f.begin() + 16);
    MsgDecode(c, f);
    EXPECT_EQ(p.g_MinTurnSeconds, 1);
    EXPECT_EQ(p.g_AdUrl, url);
    EXPECT_EQ(c.MainForm().WebBrowser1.LocationURL, url);
    EXPECT_TRUE(c.MainForm().WebBrowser1.Visible);
}

TEST_F(Dispatcher, RefusedLoginsEndTheProgram) {
    struct Row {
        std::uint8_t result;
        const char* text;
    };
    const Row rows[] = {{2, "启动游戏失败，请重新在大厅就座后进入游戏！"},
                        {3, "验证错误，请重新在大厅就座后进入游戏！"},
                        {0, "验证错误，请重新在大厅就座后进入游戏！"}};
    for (const auto& row : rows) {
        TestClient fresh;
        fresh.lobby.windows = {kHall};
        fresh.client.protocol.g_HallCaption = kHall;
        EXPECT_THROW(MsgDecode(fresh.client, MakeFrame(18, {{15, row.result}})),
                     platform::ProgramEnded);
        auto& form = fresh.client.MainForm();
        EXPECT_EQ(form.Sysmsg[0].items(), std::vector<std::string>{row.text});
        EXPECT_TRUE(form.TimerKeepAlive.Enabled()) << "switched on before the end";
        ASSERT_EQ(fresh.lobby.posted.size(), 2u);
        EXPECT_EQ(fresh.lobby.posted[0].msg, protocol::WM_HALL_CONNECT);
        EXPECT_EQ(fresh.lobby.posted[1].msg, protocol::WM_SYSCOMMAND);
    }
}

TEST_F(Dispatcher, BlankHallCaptionEndsWithoutRestoring) {
    p.g_HallCaption = "   ";
    EXPECT_THROW(MsgDecode(c, MakeFrame(18, {{15, 3}})), platform::ProgramEnded);
    EXPECT_TRUE(tc.lobby.posted.empty());
}

TEST_F(Dispatcher, HandResultWithoutPlugInIsShownAtOnce) {
    auto& f = c.MainForm();
    f.Time_Img.Visible = f.Number.Visible = true;
    MsgDecode(c, MakeFrame(9));
    EXPECT_FALSE(f.Time_Img.Visible);
    EXPECT_FALSE(f.Number.Visible);
    EXPECT_EQ(calls(), (std::vector<std::string>{"ClearScoreBoard", "ShowRoundScore"}));
    EXPECT_TRUE(p.g_bHold1);
    EXPECT_TRUE(p.g_bHold2);
}

TEST_F(Dispatcher, SecondHandResultKeepsTheHeldFrames) {
    c.economy.g_PropState = 1;
    MsgDecode(c, MakeFrame(9));
    EXPECT_TRUE(p.g_bResultShowing);
    EXPECT_TRUE(p.g_bResultPending);
    EXPECT_EQ(p.ResultMsg[3], 9);
    p.HeldMsg1[0] = 5;
    p.g_bHold1 = false;
    MsgDecode(c, MakeFrame(9));
    EXPECT_EQ(p.HeldMsg1[0], 5);
    EXPECT_FALSE(p.g_bHold1);
}

TEST_F(Dispatcher, SmallArms) {
    struct Row {
        const char* name;
        Frame frame;
        std::int16_t propState;
        std::vector<std::string> calls;
    };
    const Row rows[] = {
        {"13 with byte 9 = 1 does nothing", MakeFrame(13, {{9, 1}}), 0, {}},
        {"13 with byte 9 = 2 starts the animation",
         MakeFrame(13, {{9, 2}}),
         0,
         {"StartCountdownAnimation"}},
        {"chat is shown", MakeFrame(19), 0, {"ShowChatMessage"}},
        {"plug-in chat without plug-in is dropped", MakeFrame(19, {{238, 1}, {239, 0x10}}), 0, {}},
        {"plug-in chat goes to the plug-in",
         MakeFrame(19, {{238, 1}, {239, 0x04}}),
         1,
         {"Rec_MSG"}},
        {"44 without plug-in", MakeFrame(44), 0, {}},
        {"45 with plug-in", MakeFrame(45), 1, {"Rec_MSG"}},
        {"46 without plug-in", MakeFrame(46), 0, {}},
        {"47 match table", MakeFrame(47), 0, {"MsgDecode_47"}},
        {"72 match", MakeFrame(72), 0, {"MatchMsgDecode"}},
        {"99 match", MakeFrame(99), 0, {"MatchMsgDecode"}},
        {"2 without plug-in", MakeFrame(2), 0, {}},
        {"5 with plug-in", MakeFrame(5), 1, {"Rec_MSG"}},
        {"8 with plug-in", MakeFrame(8), 1, {"Rec_MSG"}},
        {"100 with plug-in", MakeFrame(100), 1, {"Rec_MSG"}},
        {"deal", MakeFrame(1), 0, {"DecodeDeal"}},
        {"declaring", MakeFrame(10), 0, {"DecodeDeclareTrump"}},
        {"continue or leave", MakeFrame(16), 0, {"DecodeContinueOrLeave"}},
        {"seated", MakeFrame(20), 0, {"DecodeSitDown"}},
    };
    for (const auto& row : rows) {
        calls().clear();
        c.economy.g_PropState = row.propState;
        p.g_bSettleWait = false;
        p.g_bStartAni = false;
        MsgDecode(c, row.frame);
        EXPECT_EQ(calls(), row.calls) << row.name;
    }
    EXPECT_FALSE(p.g_bSettleWait);
}

TEST_F(Dispatcher, DealKeepsTheRoomKey) {
    MsgDecode(c, MakeFrame(1, {{268, 0x44}, {269, 0x33}, {270, 0x22}, {271, 0x11}}));
    EXPECT_EQ(p.g_RoomKey, 0x11223344u);
}

}  // namespace
