/*
 * Tests protocol::MsgDecode, which takes one received frame and routes it by the command byte at
 * offset 3 to a subsystem decoder through the hooks table, doing some shared work on the link
 * state before or instead of that. Most tests run on LinkFixture's client, whose hooks are wrapped
 * to record every dispatched command, and read back what the frame left in the link, login, held,
 * blink and result state or on the main form. Row-driven tests reset the state they read before
 * each frame, so one row cannot pass on what an earlier row left. One test reads the hooks table
 * itself on an unwrapped client.
 */
#include <gtest/gtest.h>

#include <functional>

#include "cards/commands.h"
#include "chat/chat.h"
#include "economy/prizes.h"
#include "economy/props.h"
#include "link_fixture.h"
#include "matches/matches.h"
#include "protocol/commands.h"
#include "result/result.h"
#include "table/commands.h"

namespace {

using namespace linktest;
using protocol::MsgDecode;

class Dispatcher : public LinkFixture {};

// Rows marked true must copy bytes 260 and 261 of the frame into EchoBytes; rows marked false must
// leave them as seeded.
TEST_F(Dispatcher, EchoBytesAreKeptFromEveryCommandButTheChatReconnectAndMatchRanges) {
    struct Row {
        std::uint8_t command;
        bool changes;
    };
    const Row rows[] = {{19, false}, {29, false}, {71, false}, {72, false},
                        {80, false}, {99, false}, {70, true},  {100, true},
                        {2, true},   {3, true},   {24, true},  {45, true}};
    for (const auto& row : rows) {
        // Reseeding with values that differ from 0xA0 and 0xB0 on every row means a copy made by
        // an earlier row cannot pass as this row's.
        p.link.EchoBytes = {1, 2};
        MsgDecode(c, MakeFrame(row.command, {{15, 1}, {260, 0xA0}, {261, 0xB0}}));
        // Both bytes must match, so a copy of only one of them counts as kept.
        const bool changed = p.link.EchoBytes[0] == 0xA0 && p.link.EchoBytes[1] == 0xB0;
        EXPECT_EQ(changed, row.changes) << int(row.command);
    }
}

TEST_F(Dispatcher, SuccessfulLogin) {
    c.MainForm().Sysmsg[0].AddItem("old");
    c.MainForm().WebBrowser1.Visible = false;
    p.link.g_bLoginSent = true;
    p.held.g_bHold1 = true;
    p.held.HeldMsg1[5] = 7;
    // Byte 15 = 1 is the success result; byte 11 = 9 reaches g_MinTurnSeconds unchanged, as
    // checked below.
    MsgDecode(c, MakeFrame(18, {{11, 9}, {15, 1}}));
    EXPECT_TRUE(p.link.g_bInRoom);
    EXPECT_TRUE(p.link.g_bCanReconnect);
    EXPECT_FALSE(p.link.g_bLoginSent);
    EXPECT_FALSE(p.held.g_bHold1);
    EXPECT_EQ(p.held.HeldMsg1[5], 0);
    EXPECT_TRUE(p.login.g_bTimeLimit);
    EXPECT_EQ(p.login.g_TimeoutLimit, 2);
    EXPECT_EQ(p.login.g_MinTurnSeconds, 9);
    EXPECT_TRUE(c.MainForm().TimerKeepAlive.Enabled());
    EXPECT_EQ(c.MainForm().TimerKeepAlive.Interval(), 5000);
    // The old line is gone, so success replaces the system message list rather than appending to
    // it.
    EXPECT_EQ(c.MainForm().Sysmsg[0].items(), std::vector<std::string>{"连接服务器成功！"});
    EXPECT_EQ(c.MainForm().Sysmsg[1].List(0).rfind("欢迎进入", 0), 0u);
    EXPECT_EQ(postedMessages(), std::vector<int>{protocol::WM_HALL_LOGIN});
    EXPECT_TRUE(p.login.g_AdUrl.empty());
    EXPECT_FALSE(c.MainForm().WebBrowser1.Visible) << "no advertisement page without an address";
    EXPECT_TRUE(c.MainForm().WebBrowser1.LocationURL.empty());
}

TEST_F(Dispatcher, LoginInBossModeAndWithAnAdvertisement) {
    c.table.g_bBossMode = true;
    // The same byte 11 = 9 as a normal login, yet boss mode leaves g_MinTurnSeconds at 1.
    Frame f = MakeFrame(18, {{11, 9}, {15, 1}});
    const std::string url = "http://ad.example/x";
    // MakeFrame zero-fills the frame, so the address written from offset 16 is followed by zero
    // bytes that end it.
    std::copy(url.begin(), url.end(), f.begin() + 16);
    MsgDecode(c, f);
    EXPECT_EQ(p.login.g_MinTurnSeconds, 1);
    EXPECT_EQ(p.login.g_AdUrl, url);
    EXPECT_EQ(c.MainForm().WebBrowser1.LocationURL, url);
    EXPECT_TRUE(c.MainForm().WebBrowser1.Visible);
}

TEST_F(Dispatcher, RefusedLoginsEndTheProgram) {
    struct Row {
        std::uint8_t result;
        const char* text;
    };
    // A result of 0 gets the same text as 3.
    const Row rows[] = {{2, "启动游戏失败，请重新在大厅就座后进入游戏！"},
                        {3, "验证错误，请重新在大厅就座后进入游戏！"},
                        {0, "验证错误，请重新在大厅就座后进入游戏！"}};
    for (const auto& row : rows) {
        // Each row gets its own client, so the end of one row leaves nothing behind for the next.
        RestingClient fresh;
        fresh.lobby.windows = {kHall};
        fresh.client.protocol.link.g_HallCaption = kHall;
        // The end is a thrown ProgramEnded rather than an exit, so the checks after it still see
        // the state as it was at the end.
        EXPECT_THROW(MsgDecode(fresh.client, MakeFrame(18, {{15, row.result}})),
                     platform::ProgramEnded);
        auto& form = fresh.client.MainForm();
        EXPECT_EQ(form.Sysmsg[0].items(), std::vector<std::string>{row.text});
        EXPECT_TRUE(form.TimerKeepAlive.Enabled()) << "switched on before the end";
        // Exactly two lobby posts, the connect message and then the system command that
        // restoredHall looks for.
        ASSERT_EQ(fresh.lobby.posted.size(), 2u);
        EXPECT_EQ(fresh.lobby.posted[0].msg, protocol::WM_HALL_CONNECT);
        EXPECT_EQ(fresh.lobby.posted[1].msg, protocol::WM_SYSCOMMAND);
    }
}

TEST_F(Dispatcher, BlankHallCaptionEndsWithoutRestoring) {
    p.link.g_HallCaption = "   ";
    // A caption of only spaces still ends the program but posts nothing to the lobby.
    EXPECT_THROW(MsgDecode(c, MakeFrame(18, {{15, 3}})), platform::ProgramEnded);
    EXPECT_TRUE(tc.lobby.posted.empty());
}

TEST_F(Dispatcher, HandResultWithoutPlugInIsShownAtOnce) {
    auto& f = c.MainForm();
    f.Time_Img.Visible = f.Number.Visible = true;
    auto& board = c.Score();
    board.State[0].AddItem("last hand");
    board.Show();
    // Seen during the result's first pause: the ready countdown shows the clock again later.
    bool clockShown = true;
    bool lastHandShown = true;
    // The check runs 1 ms into the virtual clock, inside the result's first pause, so it sees the
    // screen while the result is up and not after it has gone.
    tc.rt.after(1, [&] {
        clockShown = f.Time_Img.Visible || f.Number.Visible;
        lastHandShown = board.State[0].List(0) == "last hand";
    });
    // Bytes 63, 93, 123 and 153 are the four records' seat flags, 30 bytes apart; the next test
    // reads the fourth back as 8.
    MsgDecode(c, MakeFrame(9, {{63, 1}, {93, 2}, {123, 4}, {153, 8}}));
    EXPECT_FALSE(clockShown);
    EXPECT_FALSE(lastHandShown) << "the score board is emptied";
    EXPECT_FALSE(board.Visible);
    EXPECT_TRUE(tc.client.cards.countdown.g_bReadyCountdown)
        << "shown at once: the ready countdown runs";
    EXPECT_FALSE(c.result.g_bResultShowing);
    EXPECT_TRUE(p.held.g_bHold1);
    EXPECT_TRUE(p.held.g_bHold2);
}

TEST_F(Dispatcher, SecondHandResultKeepsTheHeldFrames) {
    // A prop state of 1 means a plug-in is loaded, so the result is held as pending rather than
    // shown at once.
    c.economy.g_PropState = 1;
    MsgDecode(c, MakeFrame(9, {{63, 1}, {93, 2}, {123, 4}, {153, 8}}));
    EXPECT_TRUE(c.result.g_bResultShowing);
    EXPECT_TRUE(c.result.g_bResultPending);
    EXPECT_EQ(c.result.ResultMsg.records[3].seatFlag, 8) << "the result waits as read";
    // The values written here stand in for frames held earlier; the second result must keep them
    // as they are.
    p.held.HeldMsg1[0] = 5;
    p.held.g_bHold1 = false;
    MsgDecode(c, MakeFrame(9, {{63, 1}, {93, 2}, {123, 4}, {153, 8}}));
    EXPECT_EQ(p.held.HeldMsg1[0], 5);
    EXPECT_FALSE(p.held.g_bHold1);
}

TEST_F(Dispatcher, SmallArms) {
    auto& f = c.MainForm();
    auto animationStarted = [&] {
        return c.table.g_bStartAni && f.Picture_ani[0].Visible && f.Timer_ani.Enabled() &&
               f.Timer_ani.Interval() == 1500 && f.Timer_ani.Tag == "0";
    };
    auto chatShown = [&] { return p.blink.g_bChatBlink && p.blink.g_ChatBlinkCount == 8; };
    // Passes only when the plug-in saw exactly one Rec_MSG call, for this command, and nothing
    // else.
    auto toPlugin = [&](int command) {
        return [&, command] {
            return calls() == std::vector<std::string>{"Rec_MSG " + std::to_string(command)};
        };
    };
    // Passes only when there were no plug-in calls, no chat blink and no start animation.
    auto nothing = [&] { return calls().empty() && !chatShown() && !c.table.g_bStartAni; };
    struct Row {
        const char* name;
        Frame frame;
        std::int16_t propState;
        std::function<bool()> effect;
    };
    const Row rows[] = {
        {"13 with byte 9 = 1 does nothing", MakeFrame(13, {{9, 1}}), 0, nothing},
        {"13 with byte 9 = 2 starts the animation", MakeFrame(13, {{9, 2}}), 0, animationStarted},
        {"chat is shown", MakeFrame(19), 0, chatShown},
        {"plug-in chat without plug-in is dropped", MakeFrame(19, {{238, 1}, {239, 0x10}}), 0,
         nothing},
        {"plug-in chat goes to the plug-in", MakeFrame(19, {{238, 1}, {239, 0x04}}), 1,
         toPlugin(19)},
        {"44 without plug-in", MakeFrame(44), 0, nothing},
        {"45 with plug-in", MakeFrame(45), 1, toPlugin(45)},
        {"46 without plug-in", MakeFrame(46), 0, nothing},
        {"47 match table switches the keep-alive off", MakeFrame(47), 0,
         [&] { return !f.TimerKeepAlive.Enabled(); }},
        {"2 without plug-in", MakeFrame(2), 0, nothing},
        {"5 with plug-in", MakeFrame(5), 1, toPlugin(5)},
        {"8 with plug-in", MakeFrame(8), 1, toPlugin(8)},
        {"100 with plug-in", MakeFrame(100), 1, toPlugin(100)},
    };
    for (const auto& row : rows) {
        calls().clear();
        // A prop state of 0 leaves no plug-in loaded; the row's expected effect depends on this.
        tc.loadPlugIn(row.propState);
        // These are reset before every row, so an effect one row caused cannot satisfy a later
        // row's check.
        c.result.g_bSettleWait = false;
        c.table.g_bStartAni = false;
        p.blink = {};
        f.Picture_ani[0].Visible = false;
        f.Timer_ani.setEnabled(false);
        f.TimerKeepAlive.setEnabled(true);
        MsgDecode(c, row.frame);
        EXPECT_TRUE(row.effect()) << row.name;
    }
    // No row, with or without a plug-in, leaves the settle wait set.
    EXPECT_FALSE(c.result.g_bSettleWait);
}

// The dispatcher's table: each command goes to the decoder of the subsystem that owns it.
TEST(DispatcherTable, EveryCommandGoesToItsOwner) {
    using Decode = void (*)(app::Client&, const Frame&);
    // A plain TestClient rather than the fixture, because RecordDispatch wraps each hook in a
    // lambda, and target<Decode>() would then find no function pointer to compare.
    TestClient tc;
    const auto& hooks = tc.client.protocol.hooks;
    // Null both for an empty slot and for one holding something other than a plain function
    // pointer, so either case fails its row.
    auto target = [](const protocol::Decoder& d) {
        const Decode* f = d.target<Decode>();
        return f ? *f : nullptr;
    };
    const std::pair<int, Decode> rows[] = {
        {1, table::DecodeDeal},
        {3, cards::DecodeTakeKitty},
        {4, cards::DecodeBuryKitty},
        {6, cards::DecodeTrickPlay},
        {9, result::DecodeHandResult},
        {10, cards::DecodeDeclareTrump},
        {13, table::DecodeStartCountdown},
        {16, table::DecodeContinueOrLeave},
        {18, protocol::DecodeLogin},
        {19, chat::DecodeChatMsg},
        {20, table::DecodeSitDown},
        {21, table::DecodePlayerLeft},
        {22, table::DecodeKickOut},
        {23, table::DecodePlayerReady},
        {29, protocol::DecodeReconnectAck},
        {44, economy::DecodeForPlugin},
        {45, economy::DecodeForPlugin},
        {46, economy::DecodePropSettle},
        {47, matches::MsgDecode_47},
        {72, matches::MatchMsgDecode},
        {85, matches::MatchMsgDecode},
        {94, economy::MsgDecode_94},
        {99, matches::MatchMsgDecode},
    };
    for (auto [command, decoder] : rows)
        EXPECT_EQ(target(hooks.decode[static_cast<std::size_t>(command)]), decoder) << command;
    // Commands with no owner keep an empty slot; 255 also checks the last index of the table.
    for (int command : {0, 2, 5, 7, 8, 24, 28, 71, 100, 255})
        EXPECT_FALSE(hooks.decode[static_cast<std::size_t>(command)]) << command;
    EXPECT_EQ(target(hooks.decodeOther), economy::DecodeForPlugin);
}

TEST_F(Dispatcher, DealKeepsTheRoomKey) {
    // Bytes 268 to 271 are read little-endian: 0x44, 0x33, 0x22, 0x11 give 0x11223344.
    MsgDecode(c, MakeFrame(1, {{268, 0x44}, {269, 0x33}, {270, 0x22}, {271, 0x11}}));
    EXPECT_EQ(p.link.g_RoomKey, 0x11223344u);
}

}  // namespace
