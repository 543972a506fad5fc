// The keys: the boss key of each handler, the function keys the plug-in hears, Alt+C, Esc and
// the clicks on the table.
#include "around_fixture.h"

namespace aroundtest {
namespace {

using Handler = void (*)(app::Client&, int keyCode, int shift);

// Adapts Sysmsg_KeyDown, which also takes an index, to the Handler signature by fixing that index
// at 1.
void sysmsgKey(app::Client& c, int keyCode, int shift) {
    table::Sysmsg_KeyDown(c, 1, keyCode, shift);
}

// One handler's expected boss-key outcome: the three table flags after F1 and which windows end
// unloaded or hidden; a window in neither list must stay loaded and visible.
struct BossRow {
    const char* name;
    Handler handler;
    bool f1Flag, bossMode, bossKey;
    std::vector<BossWindow> unloaded, hidden;
};

// Lets gtest print a row by its name in failure messages and parameter listings.
void PrintTo(const BossRow& r, std::ostream* os) {
    *os << r.name;
}

using W = BossWindow;
// The handlers differ: Sysmsg sets only F1_flag; Chat, Pic1 and Pic2 set all three flags; Form,
// pic3 and pic4 set only boss mode; Sysmsg, Pic1 and Pic2 unload some windows instead of hiding
// them.
const BossRow kBossRows[] = {
    {"Form_KeyDown",
     table::Form_KeyDown,
     false,
     true,
     false,
     {},
     {W::Information, W::Talk, W::VosSet, W::frmExit, W::Hero, W::Score, W::huifu}},
    {"pic3_KeyDown",
     table::pic3_KeyDown,
     false,
     true,
     false,
     {},
     {W::Information, W::Talk, W::huifu, W::VosSet, W::frmExit, W::Hero, W::Score}},
    {"pic4_KeyDown",
     table::pic4_KeyDown,
     false,
     true,
     false,
     {},
     {W::Information, W::Talk, W::huifu, W::VosSet, W::frmExit, W::Hero, W::Score}},
    {"Sysmsg_KeyDown",
     sysmsgKey,
     true,
     false,
     false,
     {W::Information, W::frmExit},
     {W::Talk, W::VosSet, W::Hero, W::Score, W::huifu, W::rule, W::frmBiaoqing}},
    {"Chat_KeyDown",
     table::Chat_KeyDown,
     true,
     true,
     true,
     {},
     {W::Information, W::Talk, W::huifu, W::VosSet, W::frmExit, W::Hero, W::Score}},
    {"Pic1_KeyDown",
     table::Pic1_KeyDown,
     true,
     true,
     true,
     {W::Information, W::VosSet, W::frmExit},
     {W::Talk, W::huifu, W::Hero, W::Score, W::rule}},
    {"Pic2_KeyDown",
     table::Pic2_KeyDown,
     true,
     true,
     true,
     {W::Information, W::frmExit},
     {W::Talk, W::huifu, W::VosSet, W::Hero, W::Score}},
};

// Parameterised over kBossRows so every handler runs the same boss-key checks.
class BossKey : public AroundTest, public ::testing::WithParamInterface<BossRow> {};

// Common to every handler: g_MinTurnSeconds forced to 1, the main window minimized, WM_SYSCOMMAND
// with SC_MINIMIZE posted to the lobby, and the plug-in told of the key only when loaded.
TEST_P(BossKey, FlagsWindowsPlugInAndTheLobby) {
    const BossRow& r = GetParam();
    auto& t = c.table;
    for (bool plugIn : {true, false}) {
        SCOPED_TRACE(plugIn ? "with the plug-in" : "without the plug-in");
        // Flags cleared and g_MinTurnSeconds set to 9 so a change to 1 can be seen.
        t.F1_flag = t.g_bBossMode = t.g_bBossKey = false;
        c.protocol.login.g_MinTurnSeconds = 9;
        tc.loadPlugIn(plugIn ? 1 : 0);
        c.MainForm().setWindowState(ui::WindowState::Normal);
        // Every window is loaded and shown first, so hidden and unloaded can be told apart
        // afterwards.
        showAllWindows();
        tc.lobby.posted.clear();
        calls().clear();

        // kKeyF1 is the key the plug-in check below expects as "SetKeyDown 112".
        r.handler(c, table::kKeyF1, 0);

        EXPECT_EQ(t.F1_flag, r.f1Flag);
        EXPECT_EQ(t.g_bBossMode, r.bossMode);
        EXPECT_EQ(t.g_bBossKey, r.bossKey);
        EXPECT_EQ(c.protocol.login.g_MinTurnSeconds, 1);
        // Each known window is checked against the row: unloaded means no form at all, otherwise
        // it must be visible unless listed as hidden.
        for (BossWindow w : kAllWindows) {
            SCOPED_TRACE(windowName(w));
            const bool unloaded =
                std::find(r.unloaded.begin(), r.unloaded.end(), w) != r.unloaded.end();
            const bool hidden = std::find(r.hidden.begin(), r.hidden.end(), w) != r.hidden.end();
            ui::Form* form = loadedWindow(w);
            if (unloaded) {
                EXPECT_EQ(form, nullptr);
            } else {
                // ASSERT ends the pass before a null form would be dereferenced.
                ASSERT_NE(form, nullptr);
                EXPECT_EQ(form->Visible, !hidden);
            }
        }
        EXPECT_EQ(plugInCalls(),
                  plugIn ? std::vector<std::string>{"SetKeyDown 112"} : std::vector<std::string>{});
        EXPECT_EQ(c.MainForm().windowState, ui::WindowState::Minimized);
        // ASSERT guards the back() calls on the posted list.
        ASSERT_FALSE(tc.lobby.posted.empty());
        EXPECT_EQ(tc.lobby.posted.back().msg, protocol::WM_SYSCOMMAND);
        EXPECT_EQ(tc.lobby.posted.back().wParam, protocol::SC_MINIMIZE);
    }
}

// A key other than kKeyF1 changes neither the window state, the boss mode nor the chat window's
// visibility.
TEST_P(BossKey, OtherKeysAreNoBossKey) {
    const BossRow& r = GetParam();
    showAllWindows();
    r.handler(c, 113, 0);
    EXPECT_EQ(c.MainForm().windowState, ui::WindowState::Normal);
    EXPECT_FALSE(c.table.g_bBossMode);
    EXPECT_TRUE(c.Talk().Visible);
}

// Test names take the row's name, e.g.
// Handlers/BossKey.FlagsWindowsPlugInAndTheLobby/Pic1_KeyDown.
INSTANTIATE_TEST_SUITE_P(Handlers, BossKey, ::testing::ValuesIn(kBossRows),
                         [](const auto& info) { return std::string(info.param.name); });

// With no lobby window to post the minimize to, the boss key raises ProgramEnded.
TEST_F(AroundTest, BossKeyWithoutTheLobbyWindowEndsTheProgram) {
    tc.lobby.windows.clear();
    EXPECT_THROW(table::Pic1_KeyDown(c, table::kKeyF1, 0), platform::ProgramEnded);
}

// Restoring the window after Pic1's boss key clears all three flags; after Form_KeyDown's boss
// key, g_bBossMode stays set.
TEST_F(AroundTest, RestoringAfterTheTablesBossKeyClearsTheFlagsButNotAfterTheWindows) {
    auto& t = c.table;
    auto& f = c.MainForm();
    table::Pic1_KeyDown(c, table::kKeyF1, 0);
    f.setWindowState(ui::WindowState::Normal);
    EXPECT_FALSE(t.g_bBossMode);
    EXPECT_FALSE(t.g_bBossKey);
    EXPECT_FALSE(t.F1_flag);

    table::Form_KeyDown(c, table::kKeyF1, 0);
    f.setWindowState(ui::WindowState::Normal);
    EXPECT_TRUE(t.g_bBossMode) << "the main window's own boss key stays in force";
    // The forced g_MinTurnSeconds of 1 is not undone by restoring the window.
    EXPECT_EQ(c.protocol.login.g_MinTurnSeconds, 1);
}

// Forwarding to the plug-in: the window handler passes 113 and 117 only without chat focus, the
// chat box passes them with it, and 118, 65 and the table, picture and lines handlers pass
// nothing.
TEST_F(AroundTest, FunctionKeysReachThePlugInByFocus) {
    tc.loadPlugIn();
    using table::Chat_KeyDown;
    using table::Form_KeyDown;
    struct Row {
        Handler handler;
        const char* name;
        int key;
        bool chatFocus;
        bool heard;
    };
    const Row rows[] = {
        {Form_KeyDown, "window", 113, false, true},
        {Form_KeyDown, "window", 113, true, false},
        {Form_KeyDown, "window", 117, false, true},
        {Form_KeyDown, "window", 117, true, false},
        {Form_KeyDown, "window", 118, false, false},
        {Form_KeyDown, "window", 65, false, false},
        {Chat_KeyDown, "chat box", 113, true, true},
        {Chat_KeyDown, "chat box", 117, true, true},
        {Chat_KeyDown, "chat box", 118, true, false},
        {table::Pic1_KeyDown, "table", 113, false, false},
        {table::pic3_KeyDown, "picture", 114, false, false},
        {sysmsgKey, "lines", 114, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.key));
        // Chat focus is set per row because the window and chat handlers both read it.
        c.chat.g_bChatFocus = r.chatFocus;
        calls().clear();
        r.handler(c, r.key, 0);
        EXPECT_EQ(plugInCalls(),
                  r.heard ? std::vector<std::string>{"SetKeyDown " + std::to_string(r.key)}
                          : std::vector<std::string>{});
    }
    // F1 is heard by the window even while the chat box has the focus.
    c.chat.g_bChatFocus = true;
    calls().clear();
    // F1 reaches the plug-in from the window handler even with chat focus set, unlike 113 and 117
    // above.
    table::Form_KeyDown(c, table::kKeyF1, 0);
    EXPECT_EQ(plugInCalls(), std::vector<std::string>{"SetKeyDown 112"});
}

// --- Alt+C ---

TEST_F(AroundTest, AltCOpensTheChatWindowThroughTheLatch) {
    // A key sequence is fed one key at a time to a handler; opens says whether the chat window
    // must end loaded and visible.
    struct Row {
        std::vector<int> keys;
        bool opens;
    };
    // Alt and C open it in either order; key 88 between them cancels, while Esc between them does
    // not.
    const Row rows[] = {
        {{table::kKeyAlt, table::kKeyC}, true},
        {{table::kKeyC, table::kKeyAlt}, true},
        {{table::kKeyAlt, 88, table::kKeyC}, false},
        {{table::kKeyAlt, table::kKeyEsc, table::kKeyC}, true},
    };
    for (Handler handler : {table::Pic1_KeyDown, table::Pic2_KeyDown}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(r.keys.size());
            c.Talk.unload();
            c.frmExit.unload();
            // g_KeyState is the two-slot latch the shortcut reads; zeroing it starts each row
            // fresh.
            c.table.g_KeyState = {0, 0};
            for (int key : r.keys) handler(c, key, 0);
            EXPECT_EQ(c.Talk.loaded() && c.Talk->Visible, r.opens);
        }
    }
    // The shortcut never hides the window.
    table::Pic1_KeyDown(c, table::kKeyAlt, 0);
    table::Pic1_KeyDown(c, table::kKeyC, 0);
    EXPECT_TRUE(c.Talk->Visible);
    EXPECT_TRUE(c.Talk->TopMost);
    // Once the shortcut fires the latch is back to zeros.
    EXPECT_EQ(c.table.g_KeyState, (std::array<std::int16_t, 2>{0, 0}));
}

// The chat window is placed from an origin of 100 left and 50 top: at full scale by Pic1's size
// times 0.661 and 0.3, at reduced scale by 768 and 1024 times 0.601 and 0.22.
TEST_F(AroundTest, AltCPlacesTheChatWindowAtBothScales) {
    auto& f = c.MainForm();
    table::Pic1_KeyDown(c, table::kKeyAlt, 0);
    table::Pic1_KeyDown(c, table::kKeyC, 0);
    EXPECT_DOUBLE_EQ(c.Talk->Top, 50 + f.Pic1.Height * 0.661);
    EXPECT_DOUBLE_EQ(c.Talk->Left, 100 + f.Pic1.Width * 0.3);
    reducedScale();
    // C before Alt also works in the second box.
    table::Pic2_KeyDown(c, table::kKeyC, 0);
    table::Pic2_KeyDown(c, table::kKeyAlt, 0);
    EXPECT_DOUBLE_EQ(c.Talk->Top, 50 + 768 * 0.601);
    EXPECT_DOUBLE_EQ(c.Talk->Left, 100 + 1024 * 0.22);
}

// Pic2 moves focus to the chat box after every key except Esc; Pic1 never moves focus.
TEST_F(AroundTest, TheSecondTableBoxGivesTheChatBoxTheFocusAfterEveryKeyButEsc) {
    auto& f = c.MainForm();
    f.FocusedControl = "Pic2";
    table::Pic2_KeyDown(c, table::kKeyEsc, 0);
    EXPECT_EQ(f.FocusedControl, "Pic2");
    table::Pic2_KeyDown(c, 65, 0);
    EXPECT_EQ(f.FocusedControl, "Chat");
    f.FocusedControl = "Pic1";
    table::Pic1_KeyDown(c, 65, 0);
    EXPECT_EQ(f.FocusedControl, "Pic1");
}

// --- Esc ---

TEST_F(AroundTest, EscClosesPanelsFirstThenTheExitWindow) {
    auto& f = c.MainForm();
    tc.loadPlugIn();
    // Each row opens some panels, presses Esc once on the table and gives the panels that stay
    // open and whether the exit window opens.
    struct Row {
        const char* what;
        std::vector<ui::PictureBox*> open;
        std::vector<ui::PictureBox*> stillOpen;
        bool exitOpens;
    };
    // Match and ranking panels close and the exit window still opens; closing the purchase panel
    // or the prizes stops it; with stake rules and prizes, only the stake rules close.
    const Row rows[] = {
        {"only the match panel", {&f.Pic_matchDetail}, {}, true},
        {"the ranking and the match panels", {&f.Pic_sortDetail, &f.Pic_matchDetail}, {}, true},
        {"the purchase panel and a match panel", {&f.Pic_buy, &f.Pic_matchDetail}, {}, false},
        {"the stake rules and the prizes",
         {&f.Pic_chipinfo, &f.Pic_prizesort},
         {&f.Pic_prizesort},
         false},
        {"the prizes", {&f.Pic_prizesort}, {}, false},
        {"nothing", {}, {}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        c.frmExit.unload();
        for (auto* panel : r.open) panel->Visible = true;
        calls().clear();
        table::Pic1_KeyDown(c, table::kKeyEsc, 0);
        for (auto* panel : {&f.Pic_matchDetail, &f.Pic_sortDetail, &f.Pic_buy, &f.Pic_chipinfo,
                            &f.Pic_prizesort}) {
            const bool still =
                std::find(r.stillOpen.begin(), r.stillOpen.end(), panel) != r.stillOpen.end();
            EXPECT_EQ(panel->Visible, still) << panel->Name;
            // Every panel is hidden so the next row starts with none open.
            panel->Visible = false;
        }
        EXPECT_EQ(c.frmExit.loaded() && c.frmExit->Visible, r.exitOpens);
        // Each row sends "setbankstate 2" to the plug-in exactly once, whatever was closed.
        EXPECT_EQ(plugInCalls(), std::vector<std::string>{"setbankstate 2"});
    }
}

// In Pic2 the first Esc closes the purchase panel but leaves the match panel and the plug-in
// alone; the second opens the exit window and asks to raise it.
TEST_F(AroundTest, EscInTheSecondBoxLeavesTheMatchPanelsAndThePlugInAlone) {
    auto& f = c.MainForm();
    tc.loadPlugIn();
    f.Pic_matchDetail.Visible = true;
    f.Pic_buy.Visible = true;
    table::Pic2_KeyDown(c, table::kKeyEsc, 0);
    EXPECT_TRUE(f.Pic_matchDetail.Visible);
    EXPECT_FALSE(f.Pic_buy.Visible);
    EXPECT_FALSE(c.frmExit.loaded());
    EXPECT_TRUE(plugInCalls().empty());
    table::Pic2_KeyDown(c, table::kKeyEsc, 0);
    ASSERT_TRUE(c.frmExit.loaded());
    EXPECT_TRUE(c.frmExit->Visible);
    EXPECT_GT(c.frmExit->raiseRequests(), 0);
}

// Esc toggles the exit window, centred in the 1024 by 768 area at origin 100, 50: for 320 by 179,
// Top is (768 - 179) / 2 + 50 = 344.5 and Left (1024 - 320) / 2 + 100 = 452.
TEST_F(AroundTest, EscTogglesTheExitWindowAndKeepsItsLabels) {
    auto& t = c.table;
    t.g_bStartAni = true;
    table::Pic1_KeyDown(c, table::kKeyEsc, 0);
    auto& e = c.frmExit();
    ASSERT_TRUE(e.Visible);
    EXPECT_DOUBLE_EQ(e.Top, (768 - 179) / 2.0 + 50);
    EXPECT_DOUBLE_EQ(e.Left, (1024 - 320) / 2.0 + 100);
    table::Pic1_KeyDown(c, table::kKeyEsc, 0);
    EXPECT_FALSE(e.Visible);
    // Hiding keeps the labels chosen when shown; during the start countdown that is Label3 alone.
    EXPECT_TRUE(e.Label3.Visible);
    EXPECT_FALSE(e.Label1.Visible);
    // A click on the table hides it too, labels kept.
    table::Pic1_KeyDown(c, table::kKeyEsc, 0);
    table::Pic1_Click(c);
    EXPECT_FALSE(e.Visible);
    EXPECT_TRUE(e.Label3.Visible);
}

// The exit window's labels depend on the game state and on which box got Esc, and Label2's caption
// differs between a hand in play and an unfinished round.
TEST_F(AroundTest, EscWarningChoice) {
    auto& t = c.table;
    struct Row {
        const char* what;
        bool startAni, playing, spectator, roundDone;
        std::int32_t juNum;
        bool onTable;
        bool label1, label2, label3;
        std::string text2;
        std::int32_t juNumAfter;
    };
    const std::string playing = "游戏正在进行，逃跑会扣分！";
    const std::string unfinished = "您未打完一圈，逃跑会扣分！";
    // The countdown overrides everything; a negative g_JuNum becomes 0 and gives Label1 alone; a
    // spectator gets no warning; the second box shows a hand's warning but not an unfinished
    // round's.
    const Row rows[] = {
        {"the start countdown", true, true, false, false, 2, true, false, false, true, "", 2},
        {"a hand", false, true, false, false, 2, true, true, true, false, playing, 2},
        {"an unfinished round", false, false, false, false, 2, true, true, true, false, unfinished,
         2},
        {"the same in the second box", false, false, false, false, 2, false, true, false, false, "",
         2},
        {"a finished round", false, false, false, true, 2, true, true, false, false, "", 2},
        {"a negative count", false, false, false, false, -3, true, true, false, false, "", 0},
        {"a spectator's hand", false, true, true, false, 0, true, true, false, false, "", 0},
        {"a hand in the second box", false, true, false, false, 0, false, true, true, false,
         playing, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        c.frmExit.unload();
        t.g_bStartAni = r.startAni;
        t.g_bPlaying = r.playing;
        t.g_bSpectator = r.spectator;
        t.g_bRoundDone = r.roundDone;
        t.g_JuNum = r.juNum;
        (r.onTable ? table::Pic1_KeyDown : table::Pic2_KeyDown)(c, table::kKeyEsc, 0);
        auto& e = c.frmExit();
        ASSERT_TRUE(e.Visible);
        EXPECT_EQ(e.Label1.Visible, r.label1);
        EXPECT_EQ(e.Label2.Visible, r.label2);
        EXPECT_EQ(e.Label3.Visible, r.label3);
        // Captions are checked only for labels the row expects visible.
        if (r.label2) {
            EXPECT_EQ(e.Label2.Caption, r.text2);
        }
        if (r.label3) {
            EXPECT_EQ(e.Label3.Caption, "游戏马上开始，请不要退出，退出会被托管扣分！");
        }
        // g_JuNum is unchanged except that a negative count is reset to 0.
        EXPECT_EQ(t.g_JuNum, r.juNumAfter);
    }
}

// --- Clicks on the table ---

TEST_F(AroundTest, ClicksOnTheTableHidePopUps) {
    auto& f = c.MainForm();
    // Both boxes hide every window except Information and the three VIP images; only Pic1 also
    // hides the prize and stake-rule panels, and neither hides the purchase panel.
    for (bool onTable : {true, false}) {
        SCOPED_TRACE(onTable ? "Pic1" : "Pic2");
        showAllWindows();
        for (auto* img : {&f.img_vipshow, &f.img_buyvip, &f.img_vipclose}) img->Visible = true;
        for (auto* panel : {&f.Pic_prizesort, &f.Pic_chipinfo, &f.Pic_buy}) panel->Visible = true;
        if (onTable)
            f.Pic1.Click();
        else
            f.Pic2.Click();
        // loadedWindow is dereferenced directly because showAllWindows loaded every window at the
        // start of the pass.
        for (BossWindow w : kAllWindows)
            EXPECT_EQ(loadedWindow(w)->Visible, w == BossWindow::Information) << windowName(w);
        for (auto* img : {&f.img_vipshow, &f.img_buyvip, &f.img_vipclose})
            EXPECT_FALSE(img->Visible) << img->Name;
        EXPECT_EQ(f.Pic_prizesort.Visible, !onTable);
        EXPECT_EQ(f.Pic_chipinfo.Visible, !onTable);
        EXPECT_TRUE(f.Pic_buy.Visible);
        f.Pic_buy.Visible = false;
    }
}

// Each key path is also reached through a control's KeyDown event: Sysmsg[0]'s F1, Pic1's Esc,
// Pic2's Alt then C, and the form's F1.
TEST_F(AroundTest, KeysReachTheirHandlersThroughTheWindowsEvents) {
    auto& f = c.MainForm();
    int f1 = table::kKeyF1;
    f.Sysmsg[0].KeyDown(f1, 0);
    EXPECT_TRUE(c.table.F1_flag);
    EXPECT_EQ(f.windowState, ui::WindowState::Minimized);
    // The window is restored so the later checks start from a normal state.
    f.setWindowState(ui::WindowState::Normal);
    int esc = table::kKeyEsc;
    f.Pic1.KeyDown(esc, 0);
    EXPECT_TRUE(c.frmExit->Visible);
    int alt = table::kKeyAlt, key = table::kKeyC;
    f.Pic2.KeyDown(alt, 0);
    f.Pic2.KeyDown(key, 0);
    EXPECT_TRUE(c.Talk->Visible);
    f.KeyDown(f1, 0);
    EXPECT_TRUE(c.table.g_bBossMode);
}

}  // namespace
}  // namespace aroundtest
