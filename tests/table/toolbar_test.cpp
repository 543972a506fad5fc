// The toolbar: each button's click and its hover picture.
#include "around_fixture.h"
#include "platform/gbk.h"
#include "result/result.h"

namespace aroundtest {
namespace {

// Adds helpers over AroundTest that pick the chat frames out of the sent traffic and tell which of
// two side effects a ready press had: the stake box being rewritten, or the jade display being
// made ready.
class Toolbar : public AroundTest {
  protected:
    // Runs three ticks before reading sentFrames(), then keeps only the frames whose byte 3 is 19.
    // The tests below treat these as the chat frames.
    std::vector<Frame> chatFrames() {
        ticks(3);
        std::vector<Frame> out;
        for (const Frame& f : sentFrames())
            if (f[3] == 19)
                out.push_back(f);
        return out;
    }
    // Decodes the chat text as a GBK field that starts at byte 16 of the frame, with 200 passed as
    // the field length.
    static std::string chatText(const Frame& f) { return platform::fromGbkField(&f[16], 200); }
    // Marks the stake box and the jade display as untouched, to see what a press applies.
    void markUntouched() {
        // The sentinel text lets applied() spot a rewrite: any text other than "untouched"
        // afterwards counts as ApplyStake.
        c.MainForm().Txt_chip.Text = "untouched";
        // Cleared so that finding it true afterwards can only mean the press made the jade display
        // ready.
        c.economy.g_bJadeReady = false;
    }
    // What the press applied since: the stake (its box rewritten from the saved stake) and the
    // jade display (ready to send the ready command).
    std::vector<std::string> applied() {
        // Names are pushed in a fixed order, ApplyStake before ShowJadeNum, so tests can compare
        // whole vectors.
        std::vector<std::string> out;
        if (c.MainForm().Txt_chip.Text.get() != "untouched")
            out.push_back("ApplyStake");
        if (c.economy.g_bJadeReady)
            out.push_back("ShowJadeNum");
        return out;
    }
};

// --- Hover pictures ---

TEST_F(Toolbar, EveryButtonsHoverPictureAtBothScales) {
    // One row per toolbar button: its index and the hover picture expected at full and at reduced
    // scale.
    struct Row {
        int index;
        int full, reduced;
    };
    // Button 0 shows 151 at both scales. From button 1 on the pictures differ, for example 153 at
    // full scale against 284 reduced.
    const Row rows[] = {{0, 151, 151}, {1, 153, 284}, {2, 155, 286}, {3, 159, 290}, {4, 161, 292},
                        {5, 163, 294}, {6, 165, 296}, {7, 167, 298}, {8, 169, 300}};
    // Full scale runs first, because the second pass calls reducedScale() and nothing switches
    // back.
    for (bool reduced : {false, true}) {
        if (reduced)
            reducedScale();
        auto& f = c.MainForm();
        for (const Row& r : rows) {
            SCOPED_TRACE(std::to_string(r.index) + (reduced ? " reduced" : " full"));
            // Resetting the hover flag to 0 makes the next move count as entering the button.
            c.table.AnNiuHover[r.index] = 0;
            table::AnNiu_MouseMove(c, r.index);
            EXPECT_EQ(f.AnNiu[r.index].pictureNumber(), reduced ? r.reduced : r.full);
            EXPECT_EQ(c.table.AnNiuHover[r.index], 1);
            // A second move over the button loads nothing.
            f.AnNiu[r.index].setPicture({});
            table::AnNiu_MouseMove(c, r.index);
            EXPECT_EQ(f.AnNiu[r.index].pictureNumber(), -1);
        }
    }
}

// Button 2's hover picture is 155 only while g_JuNum is 0 and g_bNoClickYet is true. A played hand
// or an earlier click gives 157.
TEST_F(Toolbar, TheReadyButtonsHoverFollowsTheTablesHands) {
    auto& f = c.MainForm();
    struct Row {
        std::int32_t juNum;
        bool noClickYet;
        int hover;
    };
    for (const Row& r : {Row{0, true, 155}, Row{1, true, 157}, Row{0, false, 157}}) {
        c.table.g_JuNum = r.juNum;
        c.table.g_bNoClickYet = r.noClickYet;
        c.table.AnNiuHover[2] = 0;
        // Goes through the control array's MouseMove event, not the handler, so the event's
        // routing to index 2 is checked as well.
        f.AnNiu.MouseMove(2, 0, 0, 1, 1);
        EXPECT_EQ(f.AnNiu[2].pictureNumber(), r.hover);
    }
    // No expectation follows these calls; the test only needs them to return for an index past the
    // nine buttons and for a negative one.
    table::AnNiu_MouseMove(c, 9);  // outside the toolbar: nothing
    table::AnNiu_MouseMove(c, -1);
}

// --- Button 0: send the chat line ---

TEST_F(Toolbar, SendButtonLines) {
    atTable();
    c.foundations.Detail[0].username = "Li";
    auto& f = c.MainForm();
    // The whisper lead the chat box holds when whispering to Ann. The rows vary the typed text,
    // g_WhisperName and g_WhisperSeat.
    const std::string prefix = "你对Ann说 ：";
    struct Row {
        const char* what;
        std::string typed, whisper;
        std::int16_t seat;
        int frames;
        std::string text;
        std::uint8_t target;
        std::string whisperAfter;
    };
    // A public line is sent with "Li说道： " in front and target 0. A whisper to seat 2 loses the
    // lead and goes to seat 2. With seat 0 the whole line goes to target 0, with the sender's name
    // in front. Empty or lead-only input sends nothing, and lead-only keeps the whisper name.
    const Row rows[] = {
        {"public", "你好", "", 0, 1, "Li说道： 你好", 0, ""},
        {"whisper", prefix + "hi", prefix, 2, 1, "hi", 2, ""},
        {"whisper to nobody", prefix + "hi", prefix, 0, 1, "Li对Ann说 ：hi", 0, ""},
        {"empty", "", "", 0, 0, "", 0, ""},
        {"only the prefix", prefix, prefix, 2, 0, "", 0, prefix},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Cleared on every row so that chatFrames() sees only this row's send.
        tc.socket.sent.clear();
        f.Chat.Text = r.typed;
        c.chat.g_WhisperName = r.whisper;
        c.chat.g_WhisperSeat = r.seat;
        f.AnNiu.Click(0);
        // The box is emptied on every row, including those that send nothing.
        EXPECT_TRUE(f.Chat.Text->empty());
        EXPECT_EQ(c.chat.g_WhisperName, r.whisperAfter);
        const auto frames = chatFrames();
        ASSERT_EQ(static_cast<int>(frames.size()), r.frames);
        if (r.frames == 0)
            continue;
        // Each chat frame carries 4 in byte 6 and the target seat in byte 11.
        EXPECT_EQ(frames[0][6], 4);
        EXPECT_EQ(frames[0][11], r.target);
        EXPECT_EQ(chatText(frames[0]), r.text);
    }
}

// A spectator still sends with g_bCanChat false. Once p.link.g_bInRoom is false, nothing is sent
// and the typed text stays in the box.
TEST_F(Toolbar, SendButtonWorksForASpectatorWithoutTheGateButNotOutOfTheRoom) {
    atTable();
    c.foundations.Detail[0].username = "Li";
    c.table.g_bSpectator = true;
    c.chat.g_bCanChat = false;
    auto& f = c.MainForm();
    f.Chat.Text = "看看";
    table::AnNiu_Click(c, 0);
    EXPECT_EQ(chatFrames().size(), 1u);

    // Cleared so the out-of-room half counts only its own frames.
    tc.socket.sent.clear();
    p.link.g_bInRoom = false;
    f.Chat.Text = "还在吗";
    table::AnNiu_Click(c, 0);
    EXPECT_EQ(f.Chat.Text, "还在吗") << "out of the room the box is left alone";
    EXPECT_TRUE(chatFrames().empty());
}

// --- Button 1: the chat history window ---

TEST_F(Toolbar, ChatWindowToggledAndPlacedAtBothScales) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full");
        if (reduced)
            reducedScale();
        auto& f = c.MainForm();
        table::AnNiu_Click(c, 1);
        auto& talk = c.Talk();
        ASSERT_TRUE(talk.Visible);
        EXPECT_TRUE(talk.TopMost);
        if (reduced) {
            // At reduced scale the place comes from fixed fractions of the 1024 x 768 window, not
            // from Pic1. With the window at (100, 50): top = 50 + 461.568 = 511.568, left = 100 +
            // 225.28 = 325.28.
            EXPECT_DOUBLE_EQ(talk.Top, 50 + 0 + 768 * 0.601);
            EXPECT_DOUBLE_EQ(talk.Left, 100 + 0 + 1024 * 0.22);
        } else {
            // At full scale the place follows Pic1: 66.1% down its height and 30% across its
            // width.
            EXPECT_DOUBLE_EQ(talk.Top, 50 + 0 + f.Pic1.Height * 0.661);
            EXPECT_DOUBLE_EQ(talk.Left, 100 + 0 + f.Pic1.Width * 0.3);
        }
        table::AnNiu_Click(c, 1);
        EXPECT_FALSE(talk.Visible);
    }
}

// --- Button 2: ready ---

TEST_F(Toolbar, ReadyOnceAPauseAndTheReadyCommandTwoSecondsLater) {
    atTable();
    auto& f = c.MainForm();
    auto& t = c.table;
    // AnNiuState[2] at 0 marks the button as not pressed, so this press runs the full ready path.
    t.AnNiuState[2] = 0;
    t.g_bReady = false;
    c.cards.countdown.g_bReadyCountdown = true;
    f.Time_Img.Visible = f.Number.Visible = true;
    c.Score().Show();
    c.Hero().Show();
    f.cardImage1[3].Visible = true;  // a card of the last hand
    f.Sysmsg[0].AddItem("请点击【继续】按钮继续游戏！");

    markUntouched();
    table::AnNiu_Click(c, 2);
    EXPECT_TRUE(f.Sysmsg[0].items().empty()) << "the prompt goes with the press";
    EXPECT_FALSE(c.Score().Visible);
    EXPECT_FALSE(c.Hero().Visible);
    EXPECT_FALSE(t.g_bNoClickYet);
    EXPECT_EQ(f.AnNiu[2].pictureNumber(), 156);
    EXPECT_TRUE(f.OK[0].Visible);
    EXPECT_FALSE(c.cards.countdown.g_bReadyCountdown);
    EXPECT_FALSE(f.Time_Img.Visible);
    EXPECT_FALSE(f.Number.Visible);
    EXPECT_EQ(t.AnNiuState[2], 1);
    EXPECT_TRUE(t.g_bReady);
    EXPECT_FALSE(f.cardImage1[3].Visible) << "the table is cleared for the coming hand";
    // The first press applies the stake and also makes the jade display ready.
    EXPECT_EQ(applied(), (std::vector<std::string>{"ApplyStake", "ShowJadeNum"}));

    // A second press in the same pause only hides the two windows; a line that has taken the
    // prompt's place stays.
    c.MainForm().Txt_chip.Text = "untouched";
    f.Sysmsg[0].AddItem("玩家甲退出了游戏 9:5:7");
    f.cardImage1[3].Visible = true;
    c.Score().Show();
    // AnNiuState[2] is now 1, so this press only hides windows and readies the jade display.
    // Neither the messages nor the cards are cleared again.
    table::AnNiu_Click(c, 2);
    EXPECT_FALSE(c.Score().Visible);
    EXPECT_EQ(f.Sysmsg[0].items(), std::vector<std::string>{"玩家甲退出了游戏 9:5:7"});
    EXPECT_TRUE(f.cardImage1[3].Visible);
    EXPECT_EQ(applied(), std::vector<std::string>{"ShowJadeNum"})
        << "the stake is not applied again";

    // The jade display sends the ready command 2000 ms after the press, once.
    tc.rt.advance(1'900);
    // Counts ready commands: frames with 16 in byte 3, 1 in byte 15 and 4 in byte 6.
    auto readies = [&] {
        int n = 0;
        for (const Frame& fr : sentFrames()) n += fr[3] == 16 && fr[15] == 1 && fr[6] == 4;
        return n;
    };
    // None at 1,900 ms, one at 2,300 ms, and still one at 5,300 ms. The command fires once, about
    // 2,000 ms after the press.
    EXPECT_EQ(readies(), 0);
    tc.rt.advance(400);
    EXPECT_EQ(readies(), 1);
    tc.rt.advance(3'000);
    EXPECT_EQ(readies(), 1);
}

// The layout leaves button 2 pressed, so a click at start-up only hides Hero and clears
// g_bNoClickYet. It neither sets g_bReady nor applies anything.
TEST_F(Toolbar, ReadyAtStartUpOnlyHidesTheWindows) {
    auto& t = c.table;
    ASSERT_EQ(t.AnNiuState[2], 1) << "pressed from the layout on";
    c.Hero().Show();
    markUntouched();
    table::AnNiu_Click(c, 2);
    EXPECT_FALSE(c.Hero().Visible);
    EXPECT_FALSE(t.g_bNoClickYet);
    EXPECT_FALSE(t.g_bReady);
    EXPECT_TRUE(applied().empty());
}

// With g_bStakeApplied set, the press skips the stake step and clears the flag, so the skip
// happens once.
TEST_F(Toolbar, AStakeAppliedByACigaretteChangeIsSkippedOnce) {
    auto& t = c.table;
    t.AnNiuState[2] = 0;
    c.economy.g_bStakeApplied = true;
    markUntouched();
    table::AnNiu_Click(c, 2);
    EXPECT_FALSE(c.economy.g_bStakeApplied);
    EXPECT_EQ(applied(), std::vector<std::string>{"ShowJadeNum"});
}

TEST_F(Toolbar, ReadyStartsTheShuffleCaptionsWhenOffered) {
    auto& f = c.MainForm();
    auto& t = c.table;
    // Four captions are given; the shown caption is checked to be the first one.
    t.ShuffleText = {"正在随机换座中..", "正在随机换座中...", "正在随机换座中....",
                     "正在随机换座中....."};
    f.WebBrowser2.Visible = false;
    // Runs not offered first, then offered; either way the press clears g_bShuffleOffer.
    for (bool offered : {false, true}) {
        t.AnNiuState[2] = 0;
        t.g_bShuffleOffer = offered;
        t.g_bShuffleAni = true;
        table::AnNiu_Click(c, 2);
        EXPECT_EQ(f.LblShuffle.Visible, offered);
        EXPECT_EQ(f.ImgShuffle.Visible, offered);
        EXPECT_EQ(f.TimerShuffle.Enabled(), offered);
    }
    EXPECT_EQ(f.LblShuffle.Caption, "正在随机换座中..");
    EXPECT_EQ(f.TimerShuffle.Interval(), 300);
    EXPECT_FALSE(t.g_bShuffleOffer);
    EXPECT_FALSE(f.WebBrowser2.Visible) << "no page to show";
}

// --- Button 3: the sound settings window ---

TEST_F(Toolbar, SoundSettingsToggledAndPlaced) {
    tc.loadPlugIn();
    auto& f = c.MainForm();
    struct Row {
        const char* what;
        int screenWidth;
        bool reduced;
        double top, left;  // for a 221 x 331 window over the 1024 x 768 window at (100, 50)
    };
    // Worked values: full scale gives top 768 - 448.505 = 319.495 and left 1024 - 243.1 = 780.9,
    // with no window offset. On a 1280 screen the top comes from imgLocation.Top: 50 + 43.6 +
    // 281.35 = 374.95. Reduced scale gives top 768 - 446.85 = 321.15.
    const Row rows[] = {
        {"full scale", 1024, false, 768 - 331 * 1.355, 1024 - 221 * 1.1},
        {"a wider screen", 1280, false, 50 + 0 + 654 / 15.0 + 331 * 0.85,
         0 + 100 + 1024 - 221 * 1.1},
        {"reduced scale", 800, true, 768 - 331 * 1.35, 0 + 100 + 1024 - 221 * 1.1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.reduced)
            reducedScale();
        tc.screen.value = {r.screenWidth, 768};
        // Set on every row, though only the wider-screen row's top uses it.
        f.imgLocation.Top = 654;
        // Cleared so the plug-in calls compared are only this click's.
        calls().clear();
        table::AnNiu_Click(c, 3);
        auto& v = c.VosSet();
        ASSERT_TRUE(v.Visible);
        EXPECT_DOUBLE_EQ(v.Top, r.top);
        EXPECT_DOUBLE_EQ(v.Left, r.left);
        // Each opening sends "setbankstate 2" exactly once.
        EXPECT_EQ(plugInCalls(), std::vector<std::string>{"setbankstate 2"});
        table::AnNiu_Click(c, 3);
        EXPECT_FALSE(v.Visible);
    }
}

// --- Button 4: the boss key ---

TEST_F(Toolbar, BossButtonHidesTheGameAndTheLobby) {
    tc.loadPlugIn();
    // Loads and shows every window, so the loop below can check that each one was hidden.
    showAllWindows();
    table::AnNiu_Click(c, 4);
    EXPECT_EQ(c.MainForm().windowState, ui::WindowState::Minimized);
    EXPECT_TRUE(lobbyGot(protocol::SC_MINIMIZE));
    EXPECT_TRUE(c.table.g_bBossMode);
    EXPECT_FALSE(c.table.g_bBossKey);
    // All seven of these windows end hidden, while the rules window stays visible.
    for (BossWindow w : {BossWindow::Hero, BossWindow::Score, BossWindow::Talk, BossWindow::VosSet,
                         BossWindow::huifu, BossWindow::Information, BossWindow::frmExit}) {
        ASSERT_NE(loadedWindow(w), nullptr) << windowName(w);
        EXPECT_FALSE(loadedWindow(w)->Visible) << windowName(w);
    }
    EXPECT_TRUE(c.rule().Visible);
    EXPECT_EQ(plugInCalls(), std::vector<std::string>{"SetKeyDown 112"});
}

// --- Buttons 5 and 6: the score board and the hero list ---

TEST_F(Toolbar, ScoreBoardBeforeAnyHandShowsYellowNamesAndLoadsNothing) {
    auto& f = c.MainForm();
    auto& s = c.Score();
    s.Width = 639;
    s.Height = 480;
    // A hand in the history file, which is not the table's: nothing is loaded.
    ownProgramFolder();
    c.table.RoundSeat[0].name = "甲";
    result::SaveRoundRecord(c, 1);
    s.ID[0].Caption = "kept";
    table::AnNiu_Click(c, 5);
    ASSERT_TRUE(s.Visible);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.ID[i].ForeColor, 65535u) << i;
    EXPECT_EQ(s.ID[0].Caption.get(), "kept") << "nothing loaded";
    // Centred over Pic1, then shifted by the window's own corner at (100, 50).
    EXPECT_DOUBLE_EQ(s.Top, (f.Pic1.Height - 480) / 2 + 50 + f.Pic1.Top);
    EXPECT_DOUBLE_EQ(s.Left, (f.Pic1.Width - 639) / 2 + 100 + f.Pic1.Left);
    EXPECT_GT(s.raiseRequests(), 0);
    table::AnNiu_Click(c, 5);
    EXPECT_FALSE(s.Visible);
}

TEST_F(Toolbar, ScoreBoardReloadsTheLastHandAndColoursItsWinners) {
    ownProgramFolder();
    // Hand 2 in the history file, with its first seat's name.
    c.table.RoundSeat[0].name = "甲";
    result::SaveRoundRecord(c, 2);
    c.Score().ID[0].Caption = "";
    tc.loadPlugIn();
    c.table.g_JuNum = 2;
    auto& hero = c.Hero();
    // Each seat has "1" for hand 1. For hand 2 only seat 0's 500 is coloured 255; -300, 0, "abc"
    // and seat 3's missing entry all stay 65535.
    const char* second[4] = {"500", "-300", "0", "abc"};
    for (int i = 0; i < 4; ++i) {
        hero.Grade[i].AddItem("1");
        if (i < 3)
            hero.Grade[i].AddItem(second[i]);  // seat 3 has no entry for hand 2
    }
    table::AnNiu_Click(c, 5);
    EXPECT_EQ(callsOf({"setbankstate"}), (std::vector<std::string>{"setbankstate 2"}));
    auto& s = c.Score();
    EXPECT_EQ(s.ID[0].Caption.get(), "甲") << "hand 2 reloaded";
    EXPECT_EQ(s.ID[0].ForeColor, 255u);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(s.ID[i].ForeColor, 65535u) << i;
}

TEST_F(Toolbar, HeroListToggledCentredAfterTheScoreBoardIsHidden) {
    auto& h = c.Hero();
    h.Width = 655;
    h.Height = 454;
    c.Score().Show();
    table::AnNiu_Click(c, 6);
    EXPECT_FALSE(c.Score().Visible);
    ASSERT_TRUE(h.Visible);
    // Centred on 1024 x 768 from the corner (100, 50): top 157 + 50 = 207, left 184.5 + 100 =
    // 284.5.
    EXPECT_DOUBLE_EQ(h.Top, (768 - 454) / 2.0 + 50);
    EXPECT_DOUBLE_EQ(h.Left, (1024 - 655) / 2.0 + 100);
    table::AnNiu_Click(c, 6);
    EXPECT_FALSE(h.Visible);
}

// --- Button 7: the rules window ---

TEST_F(Toolbar, RulesWindowToggled) {
    table::AnNiu_Click(c, 7);
    ASSERT_TRUE(c.rule.loaded());
    EXPECT_TRUE(c.rule->Visible);
    table::AnNiu_Click(c, 7);
    // Hiding leaves the rules window loaded; the second click does not unload it.
    EXPECT_TRUE(c.rule.loaded());
    EXPECT_FALSE(c.rule->Visible);
}

// --- Button 8: the exit window ---

TEST_F(Toolbar, ExitWindowWarningsAndPlace) {
    auto& t = c.table;
    struct Row {
        const char* what;
        bool playing, spectator;
        std::int16_t levelState;
        bool notYetLevel;
        bool warning;
        std::string text;
    };
    // A warning shows while a hand runs for a seated player, and when g_bNotYetLevel holds with
    // g_LevelState 2. With state 1 nothing is shown.
    const Row rows[] = {
        {"a hand runs", true, false, 0, false, true, "游戏正在进行，逃跑会扣分！"},
        {"a spectator during a hand", true, true, 0, false, false, ""},
        {"the level not reached", false, false, 2, true, true, "还没有打到9级！退出将扣分！"},
        {"nothing to warn of", false, false, 1, true, false, ""},
    };
    // The 9 here is the level named in the expected warning text.
    t.g_LevelTarget = 9;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Unloading on each row gives every click a freshly loaded exit window.
        c.frmExit.unload();
        t.g_bPlaying = r.playing;
        t.g_bSpectator = r.spectator;
        t.g_LevelState = r.levelState;
        t.g_bNotYetLevel = r.notYetLevel;
        table::AnNiu_Click(c, 8);
        auto& e = c.frmExit();
        ASSERT_TRUE(e.Visible);
        EXPECT_TRUE(e.TopMost);
        EXPECT_TRUE(e.Label1.Visible);
        EXPECT_EQ(e.Label1.Caption, "您真的要退出吗？");
        EXPECT_EQ(e.Label2.Visible, r.warning);
        if (r.warning) {
            EXPECT_EQ(e.Label2.Caption, r.text);
        }
        EXPECT_FALSE(e.Label3.Visible);
        // Centred over the table's width and height from the window's corner, in whole pixels.
        EXPECT_EQ(e.Left, 100 + 352);
        EXPECT_EQ(e.Top, 50 + 294);
    }
}

// A second click hides the open window but still places it. The Move(5, 5) is undone to (452, 344)
// and TopMost is set again.
TEST_F(Toolbar, ExitButtonHidesAnOpenExitWindowAndStillPlacesIt) {
    table::AnNiu_Click(c, 8);
    auto& e = c.frmExit();
    e.Move(5, 5);
    e.TopMost = false;
    table::AnNiu_Click(c, 8);
    EXPECT_FALSE(e.Visible);
    EXPECT_TRUE(e.TopMost);
    EXPECT_EQ(e.Left, 452);
    EXPECT_EQ(e.Top, 344);
}

TEST_F(Toolbar, AnIndexOutsideTheToolbarDoesNothing) {
    tc.loadPlugIn();
    markUntouched();
    // Indices -1, 9 and 100 are past the nine buttons. They make no plug-in call, do not touch the
    // stake or the jade display, and never load the exit window.
    for (int i : {-1, 9, 100}) table::AnNiu_Click(c, i);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(applied().empty());
    EXPECT_FALSE(c.frmExit.loaded());
}

}  // namespace
}  // namespace aroundtest
