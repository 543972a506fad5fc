// The props plug-in bridge with the in-process double: creating and initialising the plug-in,
// shutting it down, its outputs and the texts it shows.
#include <array>
#include <cmath>

#include "app/main_timer.h"
#include "foundations/sysmsg.h"
#include "platform/files.h"
#include "props_fixture.h"
#include "protocol/leave.h"
#include "protocol/rings.h"
#include "support/temp_dir.h"

namespace propstest {
namespace {

using Calls = std::vector<std::string>;

// With no library the plug-in goes off (-1) after exactly one lookup, and the bank stays visible;
// the leading '/' shows that the path asked is absolute.
TEST_F(PropsTest, TheLibraryIsLookedForInTheProgramFolderByAnAbsolutePath) {
    // The fake loader reports that no library is there.
    tc.plugins.present = false;
    economy::InitProp(c);
    EXPECT_EQ(c.economy.g_PropState, -1);
    ASSERT_EQ(tc.plugins.asked.size(), 1u);
    EXPECT_EQ(tc.plugins.asked[0],
              platform::joinPath(platform::programFolder(), "plugin/tools/props.so"));
    EXPECT_EQ(tc.plugins.asked[0].front(), '/');
    EXPECT_FALSE(c.economy.g_PropObj);
    // The bank is left showing when there is no plug-in.
    EXPECT_TRUE(f().Bank.Visible);
}

// A library another user could change is not loaded: one line says which and why, and the game
// goes on without the plug-in, as without a library.
TEST_F(PropsTest, ARefusedLibraryIsSaidAndThePlugInGoesOff) {
    // The fake loader refuses with this reason; stderr gets one line: the prefix, the full path,
    // ": ", the reason and a newline.
    tc.plugins.refused = "/home/p/plugin/tools is writable by other users";
    testing::internal::CaptureStderr();
    economy::InitProp(c);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "ravolt: the props plug-in " +
                        platform::joinPath(platform::programFolder(), "plugin/tools/props.so") +
                        " is not loaded: /home/p/plugin/tools is writable by other users\n");
    EXPECT_EQ(c.economy.g_PropState, -1);
    EXPECT_EQ(tc.plugins.created, 0);
    EXPECT_FALSE(c.economy.g_PropObj);
}

// Outside the room nothing is looked up and the state is off straight away.
TEST_F(PropsTest, OutsideTheRoomThePlugInGoesOffWithoutLooking) {
    c.protocol.link.g_bInRoom = false;
    economy::InitProp(c);
    EXPECT_EQ(c.economy.g_PropState, -1);
    EXPECT_TRUE(tc.plugins.asked.empty());
}

// A failed creation leaves state 0, not -1, so the next call tries again; it creates the object
// once and reaches state 2.
TEST_F(PropsTest, AFailedCreationIsTriedAgainByTheNextSeatedFrame) {
    tc.plugins.failures = 1;
    economy::InitProp(c);
    EXPECT_EQ(c.economy.g_PropState, 0);
    EXPECT_FALSE(c.economy.g_PropObj);
    EXPECT_FALSE(c.economy.g_bPropReady);
    economy::InitProp(c);
    EXPECT_EQ(c.economy.g_PropState, 2);
    EXPECT_EQ(tc.plugins.created, 1);
}

// State 2 with chests, 1 without. Each row uses a fresh client, so creation counts and icons do
// not carry between rows; the scale 600/768 gives screen mode 2.
TEST_F(PropsTest, LoadedWithOrWithoutChests) {
    struct Row {
        bool chests;
        std::int16_t state;
    };
    for (Row row : {Row{true, 2}, Row{false, 1}}) {
        TestClient t;
        t.plugins.present = true;
        t.plugins.plugin->chests = row.chests;
        t.client.protocol.link.g_bInRoom = true;
        t.client.table.g_UserName = "player1";
        t.client.table.g_Password = "secret";
        t.client.economy.g_PropParam = 7;
        t.client.foundations.g_ScaleY = 600.0 / 768;
        economy::InitProp(t.client);
        EXPECT_EQ(t.client.economy.g_PropState, row.state);
        EXPECT_TRUE(t.client.economy.g_bPropReady);
        // Initialisation makes exactly these two calls, in this order.
        EXPECT_EQ(t.plugins.plugin->calls, (Calls{"Initdll", "GetBaoInfo"}));
        const platform::PropsInit& init = t.plugins.plugin->init;
        EXPECT_EQ(init.account, "player1");
        EXPECT_EQ(init.password, "secret");
        EXPECT_EQ(init.caller, "DLL");
        EXPECT_EQ(init.tag.size(), 5u);
        EXPECT_EQ(init.screenMode, 2);
        EXPECT_EQ(init.param, 7);
        auto& icons = t.client.MainForm().ImgProp;
        // Fifteen prop icons are made, each hidden and disabled until the plug-in shows them.
        EXPECT_EQ(icons.count(), 15);
        icons.forEach(
            [](int i, ui::Image& icon) { EXPECT_FALSE(icon.Visible || icon.Enabled) << i; });
    }
    // The fixture's own client, at its own scale, gets screen mode 1.
    economy::InitProp(c);
    EXPECT_EQ(plug().init.screenMode, 1);
}

// A false from initialisation releases the object and leaves state 0; the retry creates a second
// object, hence the count of 2.
TEST_F(PropsTest, AnInitialisationThatSaysNoReleasesTheObjectForAnotherTry) {
    plug().initResult = false;
    economy::InitProp(c);
    EXPECT_EQ(c.economy.g_PropState, 0);
    EXPECT_FALSE(c.economy.g_PropObj);
    EXPECT_FALSE(c.economy.g_bPropReady);
    plug().initResult = true;
    economy::InitProp(c);
    EXPECT_EQ(c.economy.g_PropState, 2);
    EXPECT_EQ(tc.plugins.created, 2);
}

// A throw from either call leaves the plug-in off (-1) but keeps the object, unlike a false
// result.
TEST_F(PropsTest, AThrowingInitialisationLeavesThePlugInOff) {
    for (const char* failing : {"Initdll", "GetBaoInfo"}) {
        TestClient t;
        t.plugins.present = true;
        t.plugins.plugin->throwing = {failing};
        t.client.protocol.link.g_bInRoom = true;
        economy::InitProp(t.client);
        EXPECT_EQ(t.client.economy.g_PropState, -1) << failing;
        EXPECT_FALSE(t.client.economy.g_bPropReady) << failing;
        EXPECT_TRUE(t.client.economy.g_PropObj) << failing;
    }
}

// ExitProp passes its argument on to InitExit, returns the state to 0 and keeps the object; the
// timer, the countdown and the effect flags stop, the icons drop to one hidden icon, and the label
// is hidden and emptied.
TEST_F(PropsTest, ExitPropShutsTheLoadedPlugInDownAndKeepsTheObject) {
    load();
    f().LbProp.Visible = true;
    f().LbProp.Caption = "x";
    f().TimerProp.setEnabled(true);
    c.economy.g_bBaoCountdown = true;
    props().g_bPropEffectOn = true;
    economy::ExitProp(c, 1);
    EXPECT_EQ(plug().calls, Calls{"InitExit 1"});
    EXPECT_EQ(c.economy.g_PropState, 0);
    EXPECT_FALSE(c.economy.g_bPropReady);
    EXPECT_TRUE(c.economy.g_PropObj);
    EXPECT_FALSE(f().TimerProp.Enabled());
    EXPECT_FALSE(c.economy.g_bBaoCountdown || props().g_bPropEffectOn);
    EXPECT_EQ(f().ImgProp.count(), 1);
    EXPECT_FALSE(f().ImgProp[0].Visible || f().ImgProp[0].Enabled);
    EXPECT_FALSE(f().LbProp.Visible);
    EXPECT_EQ(f().LbProp.Caption.get(), "");

    // The kept object is initialised again by the next seated frame, without a new creation.
    plug().calls.clear();
    // The kept object is initialised again, with no new creation.
    economy::InitProp(c);
    EXPECT_EQ(c.economy.g_PropState, 2);
    EXPECT_EQ(tc.plugins.created, 1);
    EXPECT_EQ(plug().calls, (Calls{"Initdll", "GetBaoInfo"}));
}

// While off, only SetUserinfo reaches the plug-in; the other calls do nothing, CheckSendBuff gives
// 0, and ExitProp leaves icon 3 as it was.
TEST_F(PropsTest, OffThePlugInHearsNothingButTheSeatedPlayers) {
    load();
    c.economy.g_PropState = -1;
    f().ImgProp[3].Visible = true;
    economy::ExitProp(c, 0);
    economy::SetKeyDown(c, 112);
    economy::rec_state(c, 3, true);
    economy::Rec_MSG(c, foundations::Frame{});
    EXPECT_EQ(economy::CheckSendBuff(c), 0);
    EXPECT_TRUE(plug().calls.empty());
    EXPECT_TRUE(f().ImgProp[3].Visible);
    EXPECT_TRUE(economy::SetUserinfo(c, "Ann", "ann", 1, 0, false, 1, "", "m1"));
    EXPECT_EQ(plug().calls, Calls{"SetUserinfo Ann"});
}

// Each bridge call reaches the plug-in once, in order; Rec_MSG is logged with the frame's byte 3.
TEST_F(PropsTest, MethodsReachTheLoadedPlugIn) {
    load();
    foundations::Frame frame{};
    frame[2] = 0;
    frame[3] = 44;
    economy::Rec_MSG(c, frame);
    economy::ClearUser(c, 2);
    economy::rec_state(c, 1, false);
    economy::SetKeyDown(c, 113);
    economy::setbankstate(c, 2);
    economy::FixBuffPos(c);
    economy::UpdataMyProp(c, false);
    economy::InitShowEnd(c);
    EXPECT_EQ(plug().calls,
              (Calls{"Rec_MSG 44", "ClearUser 2", "rec_state 1 false", "SetKeyDown 113",
                     "setbankstate 2", "FixBuffPos", "UpdataMyProp false", "InitShowEnd"}));
}

// SetUserinfo gives the plug-in's own answer; a refusal or a throw gives false. A throwing
// SetKeyDown is swallowed, and a throwing CheckSendBuff or GetScoreInfo gives 0.
TEST_F(PropsTest, AThrowingOrRefusingPlugInRefusesThePlayer) {
    load();
    EXPECT_TRUE(economy::SetUserinfo(c, "Ann", "ann", 1, 0, true, 0, "", "w1"));
    EXPECT_EQ(plug().user.account, "ann");
    EXPECT_TRUE(plug().user.member);
    plug().userResult = false;
    EXPECT_FALSE(economy::SetUserinfo(c, "Ann", "ann", 1, 0, true, 0, "", "w1"));
    plug().userResult = true;
    plug().throwing = {"SetUserinfo", "SetKeyDown", "CheckSendBuff", "GetScoreInfo"};
    EXPECT_FALSE(economy::SetUserinfo(c, "Ann", "ann", 1, 0, true, 0, "", "w1"));
    economy::SetKeyDown(c, 112);
    EXPECT_EQ(economy::CheckSendBuff(c), 0);
    EXPECT_EQ(economy::GetScoreInfo(c), 0);
}

// Scores are copied and 1 returned only when the ready value is 1 and every chip is a number;
// ready 2, or a NaN chip, gives 0.
TEST_F(PropsTest, ScoreDataComesOnlyWhenItIsNumbers) {
    load();
    plug().scores.chips = {500, 0, -20, 0};
    plug().scores.info[0] = {"Ann", "a|b"};
    plug().scores.texts[1] = "sheet";
    EXPECT_EQ(economy::GetScoreInfo(c), 1);
    EXPECT_EQ(c.economy.PropChipScore[0], 500);
    EXPECT_EQ(c.economy.PropScoreInfo[0][1], "a|b");
    EXPECT_EQ(c.economy.PropScoreText[1], "sheet");
    plug().scoreReady = 2;
    EXPECT_EQ(economy::GetScoreInfo(c), 0);
    plug().scoreReady = 1;
    plug().scores.chips[1] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(economy::GetScoreInfo(c), 0);
    EXPECT_EQ(c.economy.PropChipScore[1], 0);
}

// --- Outputs -----------------------------------------------------------------------------------

platform::PropsOutput output(int kind, std::string text = "", std::vector<std::int32_t> rect = {},
                             std::vector<std::int32_t> params = {}) {
    // Builds one plug-in output of the given kind; text, rectangle and parameters default to
    // empty.
    platform::PropsOutput o;
    o.kind = kind;
    o.text = std::move(text);
    o.rect = std::move(rect);
    o.params = std::move(params);
    return o;
}

// Kind 3 clicks a seat given by its text, kind 4 presses a key, and kind 5 moves over a seat from
// 0 to 3. Text that is not a number, out of range or out of a double's range is dropped, as are
// unknown kinds. "2.5" clicks seat 2 while "3.5" is dropped, and empty text presses key 0.
TEST_F(PropsTest, OutputsActOnTheTableAsTheirKindAndConditionSay) {
    struct Row {
        int kind;
        const char* text;
        const char* call;  // "" when the output is dropped
    };
    const Row rows[] = {
        {3, "2", "Tou_Click 2"},
        {3, "2.5", "Tou_Click 2"},
        {3, "3.5", ""},
        {3, "12", ""},
        {3, "0", ""},
        {3, "x1", ""},
        {4, "113", "Pic1_KeyDown 113 0"},
        {4, "-5", "Pic1_KeyDown -5 0"},
        {4, "", "Pic1_KeyDown 0 0"},
        {5, "0", "Tou_MouseMove 0"},
        {5, "3", "Tou_MouseMove 3"},
        {5, "4", ""},
        {5, "-1", ""},
        // Beyond a double's range: outside every seat and key, not seat or key 0.
        {3, "1e400", ""},
        {4, "1e400", ""},
        {4, "-1e400", ""},
        {5, "1e400", ""},
        {5, "-1e400", ""},
        {9, "1", ""},
        {-1, "1", ""},
    };
    load();
    for (const Row& row : rows) {
        hookCalls().clear();
        plug().outputs = {output(row.kind, row.text)};
        // The pump reports true for every row, dropped or not.
        EXPECT_TRUE(economy::PumpPropOutputs(c));
        // An empty call string means that no hook call is expected.
        const Calls want = *row.call ? Calls{row.call} : Calls{};
        EXPECT_EQ(hookCalls(), want) << row.kind << " " << row.text;
    }
}

// Empty texts are skipped. The strip shows the last two texts, the 60-character text cut to 45,
// while the chat history keeps the texts and scrolls to its last line; the pending text is emptied
// afterwards.
TEST_F(PropsTest, TextOutputsGoToTheChatHistoryAndTheSystemLines) {
    load();
    const std::string sixty(60, 'a');
    plug().outputs = {output(0, "one"), output(0, ""), output(0, "two"), output(0, sixty)};
    economy::PumpPropOutputs(c);
    EXPECT_EQ(f().Sysmsg[0].List(0), "two");
    EXPECT_EQ(f().Sysmsg[1].List(0), std::string(45, 'a'));
    auto& history = c.Talk().Text1;
    EXPECT_EQ(history.List(0), "one");
    EXPECT_EQ(history.List(1), "two");
    EXPECT_EQ(history.TopIndex.get(), history.ListCount() - 1);
    EXPECT_TRUE(c.economy.propOut.g_PropOutText.empty());
}

// The strip has two lines: the first text fills the upper line, the second the lower, and a third
// moves the lower one up.
TEST_F(PropsTest, ThreeTextsInARowMoveTheLowerLineUp) {
    load();
    plug().outputs = {output(0, "first")};
    economy::PumpPropOutputs(c);
    EXPECT_EQ(f().Sysmsg[0].List(0), "first");
    EXPECT_EQ(f().Sysmsg[1].ListCount(), 0);
    plug().outputs = {output(0, "second")};
    economy::PumpPropOutputs(c);
    EXPECT_EQ(f().Sysmsg[1].List(0), "second");
    plug().outputs = {output(0, "third")};
    economy::PumpPropOutputs(c);
    EXPECT_EQ(f().Sysmsg[0].List(0), "second");
    EXPECT_EQ(f().Sysmsg[1].List(0), "third");
}

// Plug-in texts and ShowSysMsg fill the same two lines in turn; fifty copies of "金" are cut to 45
// characters, measured by the size of one "金" so that the cut counts characters and not bytes.
TEST_F(PropsTest, PlugInTextsAndSystemMessagesShareOneStrip) {
    load();
    std::string fifty;
    for (int i = 0; i < 50; ++i) fifty += "金";
    const std::string cut = fifty.substr(0, 45 * std::string("金").size());
    struct Step {
        bool plugIn;
        std::string text;
        std::vector<std::string> upper, lower;
    };
    const Step steps[] = {
        {true, "one", {"one"}, {}},       {false, "two", {"one"}, {"two"}},
        {true, fifty, {"two"}, {cut}},  // 45 characters, not bytes
        {false, "four", {cut}, {"four"}}, {true, "five", {"four"}, {"five"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        if (s.plugIn) {
            plug().outputs = {output(0, s.text)};
            economy::PumpPropOutputs(c);
        } else {
            foundations::ShowSysMsg(c, s.text);
        }
        EXPECT_EQ(f().Sysmsg[0].items(), s.upper);
        EXPECT_EQ(f().Sysmsg[1].items(), s.lower);
    }
    EXPECT_EQ(c.Talk().Text1.items().back(), "five");
    // The chests' summary goes in by the same rule, whole.
    economy::PutPropSysmsg(c, fifty);
    EXPECT_EQ(f().Sysmsg[0].items(), std::vector<std::string>{"five"});
    EXPECT_EQ(f().Sysmsg[1].items(), std::vector<std::string>{fifty});
}

// The third and fourth rectangle values give Left 100 and Top 150; the parameters give an 80 ms
// interval, 3 ticks, font size 12, the colour and alignment 2 for Center. After two ticks (160 ms)
// the label shows, and the third tick (240 ms) hides it, empties it and stops the timer.
TEST_F(PropsTest, ALabelTextShowsInItsRectangleAndGoesAfterItsTicks) {
    load();
    plug().outputs = {output(1, "道具", {200, 30, 100, 150}, {80, 3, 12, 0x00FFFF, 2})};
    economy::PumpPropOutputs(c);
    ui::Label& label = f().LbProp;
    EXPECT_TRUE(label.Visible);
    EXPECT_EQ(label.Caption.get(), "道具");
    EXPECT_DOUBLE_EQ(label.Left, 100);
    EXPECT_DOUBLE_EQ(label.Top, 150);
    EXPECT_DOUBLE_EQ(label.Font.Size, 12);
    EXPECT_EQ(label.ForeColor.get(), ui::rgb(255, 255, 0));
    EXPECT_EQ(label.Align.get(), ui::Alignment::Center);
    EXPECT_TRUE(c.economy.propOut.g_PropOutText.empty());
    EXPECT_TRUE(c.economy.propOut.g_PropOutRect.empty());
    EXPECT_EQ(f().TimerProp.Interval(), 80);
    // The countdown ends on the tick that makes the ticks equal the limit: the third.
    tc.rt.advance(160);
    EXPECT_TRUE(label.Visible);
    tc.rt.advance(80);
    EXPECT_FALSE(label.Visible);
    EXPECT_EQ(label.Caption.get(), "");
    EXPECT_FALSE(f().TimerProp.Enabled());
}

// A 0 interval starts no timer, so the label stays. With the chest effect on, three 50 ms
// intervals leave the tick count at 0 and the label showing.
TEST_F(PropsTest, ALabelWithoutTimingStaysAndAChestEffectPausesACountdown) {
    load();
    plug().outputs = {output(1, "stays", {200, 30, 100, 150}, {0, 3, 12, 0, 0})};
    economy::PumpPropOutputs(c);
    EXPECT_FALSE(f().TimerProp.Enabled());
    tc.rt.advance(1000);
    EXPECT_TRUE(f().LbProp.Visible);

    plug().outputs = {output(1, "paused", {200, 30, 100, 150}, {50, 2, 12, 0, 0})};
    economy::PumpPropOutputs(c);
    props().g_bPropEffectOn = true;
    props().g_PropEffectLimit = 100;
    tc.rt.advance(150);
    EXPECT_EQ(props().g_PropLabelTicks, 0);
    EXPECT_TRUE(f().LbProp.Visible);
}

// Kept back: a rectangle that is not exactly four values, fewer than five parameters, font size 0
// or alignment 3. The label stays hidden and the text stays pending.
TEST_F(PropsTest, ALabelTextThatCannotBeShownIsDroppedAndItsTextStays) {
    struct Row {
        std::vector<std::int32_t> rect, params;
    };
    const Row rows[] = {
        {{200, 30, 100, 150, 9}, {80, 3, 12, 0, 2}},  // five rectangle values
        {{200, 30, 100}, {80, 3, 12, 0, 2}},          // three
        {{200, 30, 100, 150}, {80, 3, 12, 0}},        // no alignment
        {{200, 30, 100, 150}, {80, 3, 0, 0, 2}},      // no font size
        {{200, 30, 100, 150}, {80, 3, 12, 0, 3}},     // no such alignment
    };
    load();
    for (const Row& row : rows) {
        plug().outputs = {output(1, "kept", row.rect, row.params)};
        economy::PumpPropOutputs(c);
        EXPECT_FALSE(f().LbProp.Visible);
        EXPECT_EQ(c.economy.propOut.g_PropOutText, "kept");
    }
}

// A frame output of 271 bytes queues nothing; one of 272 adds exactly 272 bytes to the send queue.
TEST_F(PropsTest, AFrameOutputIsQueuedOnlyWhole) {
    load();
    const auto queued = [&] { return protocol::SendWaiting(c.protocol); };
    const auto before = queued();
    platform::PropsOutput short_ = output(2);
    short_.frame.assign(271, 0);
    plug().outputs = {short_};
    economy::PumpPropOutputs(c);
    EXPECT_EQ(queued(), before);
    platform::PropsOutput whole = output(2);
    whole.frame.assign(272, 0);
    whole.frame[3] = 44;
    plug().outputs = {whole};
    economy::PumpPropOutputs(c);
    EXPECT_EQ(queued(), before + 272);
}

// A throwing GetSendBuff counts as no output: the pump still gives true, no hook runs and the
// output kind is -1.
TEST_F(PropsTest, AThrowingOutputIsNone) {
    load();
    plug().outputs = {output(3, "2")};
    plug().throwing = {"GetSendBuff"};
    EXPECT_TRUE(economy::PumpPropOutputs(c));
    EXPECT_TRUE(hookCalls().empty());
    EXPECT_EQ(c.economy.propOut.g_PropOutKind, -1);
}

// At the table with the plug-in loaded and `outputs` text outputs due; a hand result waits for
// the plug-in, which has no settlement to wait for, and a seat emoticon is about to expire.
class PropsTick : public PropsTest {
  protected:
    // Sets up the tick's state: in the room with the plug-in loaded, a result pending with no
    // settlement to wait for, the emoticon flag at count 59, and `outputs` copies of text "a".
    void holdResultBeforeOutputs(std::size_t outputs) {
        c.protocol.link.g_bInRoom = true;
        load();
        hookCalls().clear();
        c.result.g_bResultPending = true;
        c.result.g_bSettleWait = false;
        c.chat.DBQS_flag = true;
        c.chat.DBQS_Num = 59;
        plug().outputs.assign(outputs, output(0, "a"));
    }
};

// An output that shuts the plug-in down while more are due: no further output is taken and the
// tick's later steps (the held result, the seat emoticons) do not run. The timer stays off only
// when the table was left; otherwise it ticks on.
TEST_F(PropsTick, AnOutputThatShutsThePlugInDownBeforeTheNextEndsTheTick) {
    // Two ways to shut down during the first output: leaving the table or ExitProp alone.
    struct Row {
        const char* name;
        void (*shutDown)(app::Client&);
        bool left;
    };
    const Row rows[] = {
        {"the first of three leaves the table", [](app::Client& c) { protocol::ResetOnLeave(c); },
         true},
        {"the first of three shuts the plug-in down",
         [](app::Client& c) { economy::ExitProp(c, 0); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        holdResultBeforeOutputs(3);
        app::Client* cp = &c;
        const auto shutDown = row.shutDown;
        // The hook runs as the fake hands over an output, so the shutdown happens in the middle of
        // the pump.
        plug().onOutput = [cp, shutDown] { shutDown(*cp); };
        // The timer is switched off before the handler is called directly, so afterwards Enabled
        // shows only what the tick itself set.
        f().TimerBong.setEnabled(false);
        app::TimerBong_Timer(c);
        plug().onOutput = nullptr;
        // Only one output was asked for, although three were due.
        EXPECT_EQ(callsOf({"GetSendBuff"}), Calls{"GetSendBuff -1"});
        EXPECT_EQ(c.economy.g_PropState, 0);
        EXPECT_TRUE(hookCalls().empty());
        EXPECT_EQ(c.table.g_JuNum, 0) << "the held result waits";
        EXPECT_EQ(f().TimerBong.Enabled(), !row.left);
        if (row.left) {
            EXPECT_FALSE(c.result.g_bResultPending) << "the table's result went with it";
            continue;
        }
        EXPECT_TRUE(c.result.g_bResultPending);
        EXPECT_TRUE(c.chat.DBQS_flag) << "the emoticons' step did not run";
    }
}

// The last output shutting the plug-in down, the table not left: the rest of the tick runs (the
// held result is shown, the seat emoticons expire) and the timer keeps ticking.
TEST_F(PropsTick, TheLastOutputShuttingThePlugInDownLetsTheTickGoOn) {
    // The result saves the hand in the program folder: one of the test's own.
    struct OwnFolder {
        // A temporary folder set as RAVOLT_HOME for this test only; the destructor unsets the
        // variable.
        const support::TempDir dir{"ravolt-props"};
        OwnFolder() { ::setenv("RAVOLT_HOME", dir.path.c_str(), 1); }
        ~OwnFolder() { ::unsetenv("RAVOLT_HOME"); }
    } folder;
    struct Row {
        const char* name;
        std::size_t outputs;
    };
    const Row rows[] = {{"the only output", 1}, {"the last of three", 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        holdResultBeforeOutputs(row.outputs);
        app::Client* cp = &c;
        fakes::PropsPlugin* plugin = &plug();
        // Shuts the plug-in down only once the fake has no outputs left, that is, on the last one.
        plug().onOutput = [cp, plugin] {
            if (plugin->outputs.empty())
                economy::ExitProp(*cp, 0);
        };
        const auto leaves = c.protocol.link.leaveCount;
        const int hands = c.table.g_JuNum;
        f().TimerBong.setEnabled(false);
        app::TimerBong_Timer(c);
        plug().onOutput = nullptr;
        // Every due output was taken before the shutdown.
        EXPECT_EQ(callsOf({"GetSendBuff"}).size(), row.outputs);
        EXPECT_EQ(c.economy.g_PropState, 0);
        EXPECT_EQ(c.protocol.link.leaveCount, leaves);
        EXPECT_FALSE(c.result.g_bResultPending);
        // The held result counts as one more hand.
        EXPECT_EQ(c.table.g_JuNum, hands + 1) << "the held result was shown";
        EXPECT_FALSE(c.chat.DBQS_flag) << "the emoticons' step ran";
        EXPECT_TRUE(f().TimerBong.Enabled()) << "still at the table: the timer ticks on";
    }
}

// GetAnsiLen counts 1 for each ASCII character and 2 for each CJK character: nine characters give
// 18.
TEST(PropsRules, AnsiLengthCountsDoubleByteCharactersTwice) {
    EXPECT_EQ(economy::GetAnsiLen(""), 0);
    EXPECT_EQ(economy::GetAnsiLen("ab"), 2);
    EXPECT_EQ(economy::GetAnsiLen("宝箱"), 4);
    EXPECT_EQ(economy::GetAnsiLen("请选择一个宝箱打开"), 18);
}

// RandomChest maps a fraction in [0, 1) to a chest from 0 to 4: the first eighth gives 0, the last
// eighth gives 4, and the three quarters between split evenly among 1 to 3.
TEST(PropsRules, TheRandomChestOpensTheEndChestsHalfAsOften) {
    // Uniform fractions, each in the middle of its 1/8000: 1/8, 1/4, 1/4, 1/4 and 1/8 of them.
    constexpr int n = 8000;
    std::array<int, 5> counts{};
    // Midpoints (k + 0.5)/8000 never fall on a boundary, so each count is exact: 1000 for each end
    // chest and 2000 for each middle one.
    for (int k = 0; k < n; ++k)
        ++counts.at(static_cast<std::size_t>(economy::RandomChest((k + 0.5) / n)));
    EXPECT_EQ(counts, (std::array<int, 5>{n / 8, n / 4, n / 4, n / 4, n / 8}));
    // Outside [0, 1) the ends.
    for (double f : {-0.1, std::nan("")}) EXPECT_EQ(economy::RandomChest(f), 0) << f;
    // 1.0 itself gives the last chest, 4.
    EXPECT_EQ(economy::RandomChest(1.0), 4);
}

}  // namespace
}  // namespace propstest
