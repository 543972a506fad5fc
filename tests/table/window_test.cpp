// The frame buttons, the window's state changes, the advertisement page and teardown.
#include <algorithm>

#include "chat/speak_box.h"
#include "media/sound.h"
#include "protocol/lobby_link.h"
#include "table/window_rules.h"
#include "table_fixture.h"

namespace tabletest {
namespace {

// Registers GIF faces 991..993 for close and 996..998 for minimise, starts the table, puts the
// faces in elements 1..3 of each button array and the normal face in element 0, the button the
// tests drive; the lobby's posted list is then cleared so each test sees only its own messages.
class Window : public TableTest {
  protected:
    void SetUp() override {
        for (int i = 1; i <= 3; ++i) {
            tc.resources.add("GIF", 990 + i, gif(16, 16));
            tc.resources.add("GIF", 995 + i, gif(16, 16));
        }
        startAt(1280, 1024);
        // The three faces of each button: normal, hover, pressed.
        for (int i = 1; i <= 3; ++i) {
            form().ImgClose[i].setPicture(ui::pictureFromBytes(gif(16, 16), 990 + i));
            form().ImgMin[i].setPicture(ui::pictureFromBytes(gif(16, 16), 995 + i));
        }
        form().ImgClose[0].setPicture(form().ImgClose[1].picture());
        form().ImgMin[0].setPicture(form().ImgMin[1].picture());
        tc.lobby.posted.clear();
    }
    // The calls the props double received.
    std::vector<std::string>& calls() { return tc.plugInCalls(); }
    // A speech bubble over the seat across, showing and fading, behind other windows.
    chat::SpeakBox& bubble() {
        chat::ShowSpeakBox(client(), 2);
        chat::SpeakBox* box = chat::FindSpeakBox(client(), 2);
        EXPECT_NE(box, nullptr);
        // The restore and minimise tests compare these four settings afterwards to tell whether
        // the bubble was reset or only hidden.
        box->Visible = true;
        box->tmrFadeIn.setEnabled(true);
        box->TopMost = false;
        return *box;
    }
};

TEST_F(Window, CloseButtonFacesAndClick) {
    auto& f = form();
    // Hover switches close to its hover face 992 and marks the frame buttons as not normal;
    // pressing shows 993 and releasing returns to 992.
    f.ImgClose[0].MouseMove(0, 0, 1, 1);
    EXPECT_EQ(f.ImgClose[0].pictureNumber(), 992);
    EXPECT_FALSE(f.m_bFrameButtonsNormal);
    f.ImgClose[0].MouseDown(ui::kLeftButton, 0, 1, 1);
    EXPECT_EQ(f.ImgClose[0].pictureNumber(), 993);
    f.ImgClose[0].MouseUp(ui::kLeftButton, 0, 1, 1);
    EXPECT_EQ(f.ImgClose[0].pictureNumber(), 992);
    // Released outside: no click, no exit dialog.
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(client().frmExit.loaded());
    // The click is the toolbar's exit button: the exit confirmation opens.
    f.ImgClose[0].Click();
    ASSERT_TRUE(client().frmExit.loaded());
    EXPECT_TRUE(client().frmExit->Visible);
}

TEST_F(Window, MinimiseHoverWaitsForTheFrameToRestoreFaces) {
    auto& f = form();
    f.ImgClose[0].MouseMove(0, 0, 1, 1);
    // Close still shows its hover face, so the frame flag is false and minimise ignores the hover,
    // staying on its normal face 996.
    f.ImgMin[0].MouseMove(0, 0, 1, 1);
    EXPECT_EQ(f.ImgMin[0].pictureNumber(), 996);  // unchanged
    // Moving over the drag bar puts close back to 991 and sets the flag, which then lets the
    // minimise hover take 997; moving over the form itself puts minimise back to 996.
    f.LbMove.MouseMove(0, 0, 1, 1);
    EXPECT_TRUE(f.m_bFrameButtonsNormal);
    EXPECT_EQ(f.ImgClose[0].pictureNumber(), 991);
    EXPECT_EQ(f.LbMove.MousePointer, 1);
    f.ImgMin[0].MouseMove(0, 0, 1, 1);
    EXPECT_EQ(f.ImgMin[0].pictureNumber(), 997);
    f.MouseMove(0, 0, 1, 1);
    EXPECT_EQ(f.ImgMin[0].pictureNumber(), 996);
}

TEST_F(Window, OtherElementsOfTheButtonArraysIgnoreEvents) {
    auto& f = form();
    // Only element 0 reacts: a click and a move on elements 2 and 3 open nothing and leave the
    // flag set.
    f.ImgClose[2].Click();
    f.ImgClose[3].MouseMove(0, 0, 1, 1);
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(client().frmExit.loaded());
    EXPECT_TRUE(f.m_bFrameButtonsNormal);
}

TEST_F(Window, MinimiseClickAndResizeBranches) {
    auto& f = form();
    // Restoring posts one command to the lobby and asks once to raise the table window.
    f.setWindowState(ui::WindowState::Normal);
    ASSERT_EQ(tc.lobby.posted.size(), 1u);
    EXPECT_EQ(tc.lobby.posted[0].wParam, 61472);  // the lobby is minimised
    EXPECT_EQ(f.raiseRequests(), 1);
    chat::SpeakBox& box = bubble();
    client().exchangeFrm().Show();
    f.ImgMin[0].Click();
    EXPECT_EQ(f.windowState, ui::WindowState::Minimized);
    EXPECT_FALSE(box.Visible) << "the bubbles hide with the window";
    EXPECT_TRUE(box.tmrFadeIn.Enabled()) << "hidden, not reset";
    EXPECT_FALSE(client().exchangeFrm().Visible);
}

TEST_F(Window, RestoreDuringAHand) {
    auto& f = form();
    // The boss key, F1, timeout count and a hand in progress are set first so each reset shows;
    // with g_bPlaying true the restore resets the bubbles and calls FixBuffPos on the loaded
    // plug-in.
    client().table.g_bBossKey = true;
    client().table.F1_flag = true;
    client().table.g_TimeoutCount = 2;
    client().table.g_bPlaying = true;
    client().cards.custom[0].sum = 25;
    tc.loadPlugIn();
    chat::SpeakBox& box = bubble();
    client().exchangeFrm().Show();
    f.setWindowState(ui::WindowState::Normal);
    EXPECT_FALSE(client().table.g_bBossKey);
    EXPECT_FALSE(client().table.g_bBossMode);
    EXPECT_FALSE(client().table.F1_flag);
    EXPECT_EQ(client().table.g_TimeoutCount, 0);
    // The bubbles are reset (stopped, clear, hidden, on top) and the props placed again.
    EXPECT_FALSE(box.tmrFadeIn.Enabled());
    EXPECT_EQ(box.Alpha, 0);
    EXPECT_FALSE(box.Visible);
    EXPECT_TRUE(box.TopMost);
    EXPECT_EQ(calls(), std::vector<std::string>{"FixBuffPos"});
    EXPECT_FALSE(client().exchangeFrm().Visible);
}

TEST_F(Window, RestoreWithNoHandLeavesBubbles) {
    // Without a hand in progress the restore leaves the bubble as it was, but still hides the
    // exchange form.
    chat::SpeakBox& box = bubble();
    client().exchangeFrm().Show();
    form().setWindowState(ui::WindowState::Normal);
    EXPECT_TRUE(box.Visible);
    EXPECT_TRUE(box.tmrFadeIn.Enabled());
    EXPECT_FALSE(box.TopMost);
    EXPECT_FALSE(client().exchangeFrm().Visible);
}

TEST_F(Window, RestoreWithoutLobbyEndsTheProgram) {
    // With no lobby window, restoring ends the program, which surfaces here as ProgramEnded.
    tc.lobby.windows.clear();
    EXPECT_THROW(form().setWindowState(ui::WindowState::Normal), platform::ProgramEnded);
}

// The lobby can send the window the system's restore command: after a boss key that hid the
// game, the window comes back and its resize handling takes the turn back; other system
// commands and unknown messages leave it minimised.
TEST_F(Window, TheSystemsRestoreCommandFromTheLobbyBringsTheGameBack) {
    struct Row {
        const char* name;
        int msg;
        long wParam;
        bool restored;
    };
    const Row rows[] = {
        {"restore", protocol::WM_SYSCOMMAND, protocol::SC_RESTORE, true},
        {"minimise", protocol::WM_SYSCOMMAND, protocol::SC_MINIMIZE, false},
        {"another system command", protocol::WM_SYSCOMMAND, 0xF030, false},
        {"another message with the restore's number", 5000, protocol::SC_RESTORE, false},
    };
    auto& t = client().table;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts restored and presses F1 with the timeout count at 2, which minimises and
        // sets the boss key; the posted list is cleared so only the reply to the row's message is
        // checked.
        form().setWindowState(ui::WindowState::Normal);
        t.g_TimeoutCount = 2;
        table::Pic1_KeyDown(client(), table::kKeyF1, 0);
        ASSERT_EQ(form().windowState, ui::WindowState::Minimized);
        ASSERT_TRUE(t.g_bBossKey);
        tc.lobby.posted.clear();
        // Message and wParam must both match: 5000 with the restore number is ignored, and so are
        // other commands under WM_SYSCOMMAND.
        tc.lobby.receive(row.msg, row.wParam, 0);
        EXPECT_EQ(form().windowState == ui::WindowState::Normal, row.restored);
        EXPECT_EQ(t.g_bBossKey, !row.restored);
        EXPECT_EQ(t.F1_flag, !row.restored);
        EXPECT_EQ(t.g_TimeoutCount, row.restored ? 0 : 2);
        // Restored, the window minimises the lobby again.
        const bool lobbyMinimised =
            std::any_of(tc.lobby.posted.begin(), tc.lobby.posted.end(), [](const auto& p) {
                return p.msg == protocol::WM_SYSCOMMAND && p.wParam == protocol::SC_MINIMIZE;
            });
        EXPECT_EQ(lobbyMinimised, row.restored);
    }
}

TEST_F(Window, DragBarHidesChatAndAsksToMove) {
    client().Talk().Show();
    client().huifu().Show();
    // Only the left button starts a drag, and it first hides the Talk and huifu forms.
    form().LbMove.MouseDown(ui::kRightButton, 0, 1, 1);
    EXPECT_EQ(form().dragRequests(), 0);
    form().LbMove.MouseDown(ui::kLeftButton, 0, 1, 1);
    EXPECT_EQ(form().dragRequests(), 1);
    EXPECT_FALSE(client().Talk().Visible);
    EXPECT_FALSE(client().huifu().Visible);
}

TEST_F(Window, ActivateFocusesTheChatBox) {
    form().Activate();
    EXPECT_EQ(form().FocusedControl, "Chat");
}

// ---- Advertisement page ----

TEST_F(Window, NoBrowserEngineHidesThePageForGood) {
    auto& f = form();
    // What the login reply does: navigate, then show.
    f.WebBrowser1.Navigate("http://ads.example/page.html");
    f.WebBrowser1.Visible = true;
    // runDue and pump run the queued navigation and its failure; with no engine the page ends
    // hidden and g_bAdFailed set.
    tc.rt.runDue();
    tc.rt.pump();
    EXPECT_FALSE(f.WebBrowser1.Visible);
    EXPECT_TRUE(client().table.g_bAdFailed);
    // A later completed document does not bring it back.
    f.WebBrowser1.reportDocumentComplete("http://ads.example/page.html");
    EXPECT_FALSE(f.WebBrowser1.Visible);
}

TEST_F(Window, OnlyWebAddressesAreNavigated) {
    struct FakeEngine : ui::WebEngine {
        std::vector<std::string> urls;
        ui::WebDocument doc;
        void navigate(ui::WebView&, const std::string& url) override { urls.push_back(url); }
        ui::WebDocument* document(ui::WebView&) override { return &doc; }
    } engine;
    auto& f = form();
    // The engine is a local, so it is attached here and detached at the end to leave no pointer to
    // it in the form.
    f.WebBrowser1.engine = &engine;
    // None of these five is an http or https address with a host and no blanks, so none reaches
    // the engine.
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://x/", "http://", "http://a b/"})
        f.WebBrowser1.Navigate(url);
    EXPECT_TRUE(engine.urls.empty());
    // The scheme is matched without regard to case and the address is passed on as written.
    f.WebBrowser1.Navigate("HTTPS://ads.example/");
    EXPECT_EQ(engine.urls, std::vector<std::string>{"HTTPS://ads.example/"});
    tc.rt.pump();
    EXPECT_TRUE(client().table.g_bAdFailed);  // the refused addresses failed
    f.WebBrowser1.engine = nullptr;
}

TEST_F(Window, CompletedPageSitsInsideItsFrame) {
    struct FakeEngine : ui::WebEngine {
        ui::WebDocument doc;
        void navigate(ui::WebView&, const std::string&) override {}
        ui::WebDocument* document(ui::WebView&) override { return &doc; }
    } engine;
    auto& f = form();
    f.WebBrowser1.engine = &engine;
    f.WebBrowser1.Navigate("http://ads.example/");
    // A finished download and document show the page 2 in from Bird's left and top and hand its
    // document to M_Dom, whose context-menu handler returns false.
    f.WebBrowser1.reportDownloadComplete();
    f.WebBrowser1.reportDocumentComplete("http://ads.example/");
    EXPECT_TRUE(f.WebBrowser1.Visible);
    EXPECT_EQ(f.WebBrowser1.Left, f.Bird.Left + 2);
    EXPECT_EQ(f.WebBrowser1.Top, f.Bird.Top + 2);
    ASSERT_EQ(f.M_Dom, &engine.doc);
    ASSERT_TRUE(engine.doc.oncontextmenu);
    EXPECT_FALSE(engine.doc.oncontextmenu());  // no context menu
    // A frame that fails afterwards hides the page for good.
    f.WebBrowser1.reportNavigateError("http://ads.example/frame", 404);
    f.WebBrowser1.reportDocumentComplete("http://ads.example/");
    EXPECT_FALSE(f.WebBrowser1.Visible);
    f.WebBrowser1.engine = nullptr;
}

// ---- Teardown ----

TEST_F(Window, TeardownOrder) {
    // Teardown must put this saved handler back, which the lobby message after teardown checks.
    bool oldHandlerCalled = false;
    // The handler that was in place before start-up comes back first.
    client().table.g_OldWndProc = [&](int, long, long) { oldHandlerCalled = true; };
    // Sound on, a plug-in loaded, a bubble and a playing loop on a device give each teardown step
    // something to stop.
    client().media.g_bSound = true;
    tc.loadPlugIn(2);
    bubble();
    // A device after all, with the loop playing, and its calls and the plug-in's in order with
    // the others.
    tc.audio.hasDevice = true;
    media::InitDirectSound(client());
    media::PlayWav(client(), client().media.SoundPath[1], 1);
    std::vector<std::string> order;
    tc.audio.echo = &order;
    tc.plugins.plugin->echo = &order;
    auto& c = client();
    // Calls the slot so the form exists, then records its unload under name in the same order list
    // the audio and the plug-in write to.
    auto watch = [&order](auto& slot, const char* name) {
        slot();
        slot.onUnload = [&order, name](auto&) { order.push_back(std::string("unload ") + name); };
    };
    watch(c.frmExit, "frmExit");
    watch(c.frmOtherExit, "frmOtherExit");
    watch(c.frmReconnect, "frmReconnect");
    watch(c.Hero, "Hero");
    watch(c.huifu, "huifu");
    watch(c.Information, "Information");
    watch(c.Score, "Score");
    watch(c.Talk, "Talk");
    watch(c.VosSet, "VosSet");
    watch(c.rule, "rule");
    watch(c.FrmGoods, "FrmGoods");
    watch(c.frmBiaoqing, "frmBiaoqing");
    watch(c.exchangeFrm, "exchangeFrm");
    try {
        // Unloading the main form runs the whole teardown and ends the program with code 0, thrown
        // as ProgramEnded.
        client().MainForm.unload();
        ADD_FAILURE() << "teardown did not end the program";
    } catch (const platform::ProgramEnded& e) {
        EXPECT_EQ(e.code, 0);
    }
    // A message reaching the lobby after teardown lands in the saved handler, which shows it was
    // reinstalled.
    tc.lobby.receive(1024);
    EXPECT_TRUE(oldHandlerCalled);
    // Music and stopWav 0 come first, then the listed forms unload in this fixed order, and the
    // plug-in's InitExit 1 comes last.
    const std::vector<std::string> expected = {
        "stopMusic",           "stopWav 0",          "unload frmExit",     "unload frmOtherExit",
        "unload frmReconnect", "unload Hero",        "unload huifu",       "unload Information",
        "unload Score",        "unload Talk",        "unload VosSet",      "unload rule",
        "unload FrmGoods",     "unload frmBiaoqing", "unload exchangeFrm", "InitExit 1"};
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(c.chat.speakBoxes.empty()) << "the speech bubbles are unloaded";
    // g_PropState is back to 0 after teardown.
    EXPECT_EQ(client().economy.g_PropState, 0);
}

TEST_F(Window, TeardownWithSoundOffAndNoPlugIn) {
    // The music is set up and the loop plays, but both are switched off.
    tc.audio.hasDevice = true;
    media::InitDirectSound(client());
    media::PlayWav(client(), client().media.SoundPath[1], 1);
    std::vector<std::string> order;
    tc.audio.echo = &order;
    tc.plugins.plugin->echo = &order;
    // With sound and music switched off nothing is stopped, and with no plug-in loaded no InitExit
    // is sent, yet the program still ends.
    client().media.g_bSound = false;
    client().media.g_bMusic = false;
    EXPECT_THROW(table::Form_Unload(client()), platform::ProgramEnded);
    EXPECT_EQ(std::count(order.begin(), order.end(), "stopWav 0"), 0);
    EXPECT_EQ(std::count(order.begin(), order.end(), "stopMusic"), 0);
    EXPECT_EQ(std::count(order.begin(), order.end(), "InitExit 1"), 0);
}

}  // namespace
}  // namespace tabletest
