// Chat at the table end to end: the client, started from the stand-in lobby's launch line and
// base folder (with its chat.ini) on the real loop and a real socket with the real pictures,
// against the stand-in server's scripted table. The player's typed line goes out and the table
// relays it to the stand-ins and back; the stand-ins' line, quick phrase and animated emoticon
// show at the client. Set RAVOLT_SCREENSHOT_DIR to keep the table's pictures with the bubble and
// the emoticon.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "chat/chat.h"
#include "chat/speak_box.h"
#include "host/qt_app.h"
#include "host/renderer.h"
#include "lobby.h"
#include "net/process_support.h"
#include "protocol/lobby_link.h"
#include "resources/embedded.h"
#include "support/real_client.h"
#include "support/temp_dir.h"
#include "support/waits.h"
#include "table/main_window.h"

namespace {

namespace fs = std::filesystem;

// The client (seat flag 1) with the stand-ins 小周 on its left (2), 阿梅 across (4) and 老陈 on its
// right (8). Once seated, the stand-ins chat: a line, the right one's quick phrase number 2,
// and the left one's emoticon while the bubble still shows.
constexpr const char* kScript =
    "seed 54\n"
    "me seat=1 coins=20000 level=第一级 tag=新手 figure=m1\n"
    "0ms seat\n"
    "0ms ready\n"
    "800ms say seat=across text=\"大家好，开始吧\"\n"
    "300ms phrase seat=right number=2 text=\"快出牌吧，时间不等人。\"\n"
    "600ms emoticon seat=left number=3\n";

struct Screen {
    const char* name;
    int width, height;
};
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

class ChatEndToEnd : public ::testing::TestWithParam<Screen> {
  protected:
    RealClient rc;
    app::Client& c = rc.client;
    nettest::Child server{rc.rt};
    const support::TempDir dir{"ravolt-chat-e2e"};
    const fs::path folder = dir.path;
    lobby::Options options;

    void SetUp() override {
        std::ofstream(folder / "table.txt") << kScript;

        const int port = nettest::freeLowPort();
        ASSERT_TRUE(server.start({RAVOLT_SERVER_PATH, "--port", std::to_string(port), "--script",
                                  (folder / "table.txt").string()}));
        ASSERT_TRUE(
            rc.rt.runUntil([&] { return server.hasLine("listening"); }, support::kOutcomeWaitMs))
            << server.output;

        options.port = port;
        options.base = (folder / "base").string();
        std::string error;
        ASSERT_TRUE(lobby::prepareBaseFolder(options, error)) << error;
        // The client's program folder is the lobby's game folder, as the lobby starts it.
        ::setenv("RAVOLT_HOME", lobby::gameFolder(options).c_str(), 1);
        rc.lobby.windows = {options.caption};
        rc.screen.value = {GetParam().width, GetParam().height};
        resources::registerAll(rc.resources);
    }

    void TearDown() override {
        ::unsetenv("RAVOLT_HOME");
        server.stop();
        if (HasFailure())
            std::printf("--- server\n%s", server.output.c_str());
    }

    bool waitFor(const std::function<bool()>& done, std::int64_t maxMs) {
        return rc.rt.runUntil(done, maxMs);
    }

    bool lobbyMinimised() const {
        return std::any_of(rc.lobby.posted.begin(), rc.lobby.posted.end(), [](const auto& p) {
            return p.msg == protocol::WM_SYSCOMMAND && p.wParam == protocol::SC_MINIMIZE;
        });
    }

    bool inHistory(const std::string& line) {
        const auto& items = c.Talk().Text1.items();
        return std::find(items.begin(), items.end(), line) != items.end();
    }

    // The table as the player sees it: the main window with the bubbles over it, each cut to
    // its shape at its opacity.
    QImage tableWithBubbles(host::Renderer& renderer) {
        auto& f = c.MainForm();
        QImage shot = renderer.grab(f).convertToFormat(QImage::Format_ARGB32);
        QPainter p(&shot);
        for (const auto& box : c.chat.speakBoxes) {
            if (!box->Visible)
                continue;
            const QImage bubble = renderer.grab(*box);
            const QPoint at(static_cast<int>(box->Left - f.Left),
                            static_cast<int>(box->Top - f.Top));
            QRegion shape;
            for (const ui::Rect& r : box->Region.get())
                shape += QRect(static_cast<int>(r.x), static_cast<int>(r.y),
                               static_cast<int>(r.width), static_cast<int>(r.height));
            p.save();
            if (!shape.isEmpty())
                p.setClipRegion(shape.translated(at));
            p.setOpacity(box->Alpha / 255.0);
            p.drawImage(at, bubble);
            p.restore();
        }
        return shot;
    }
};

TEST_P(ChatEndToEnd, ALineTypedGoesRoundAndTheStandInsChatShows) {
    c.table.CommandLine = lobby::commandLine(options);
    table::Form_Load(c);
    ASSERT_TRUE(waitFor([&] { return lobbyMinimised(); }, support::kOutcomeWaitMs))
        << server.output;
    auto& f = c.MainForm();
    ASSERT_EQ(f.windowState.get(), ui::WindowState::Normal);
    ASSERT_TRUE(c.protocol.link.g_bInRoom);

    // The player types a line and presses Enter: the table hears it and sends it back.
    f.Chat.Text = "各位好";
    int enter = 13;
    f.Chat.KeyPress(enter);
    EXPECT_EQ(f.Chat.Text, "");
    ASSERT_TRUE(waitFor(
        [&] {
            return server.hasLine("client chat line to all number=0 heard by seat=2,4,8 text=\"" +
                                  options.account + "说道： 各位好\"");
        },
        support::kOutcomeWaitMs))
        << server.output;
    ASSERT_TRUE(waitFor([&] { return inHistory("你说道： 各位好"); }, support::kOutcomeWaitMs))
        << server.output;

    // The player across says a line; the one on the right a quick phrase, in a bubble beside
    // the seat with the phrase of the client's own list; the one on the left an emoticon.
    ASSERT_TRUE(
        waitFor([&] { return inHistory("阿梅说道： 大家好，开始吧"); }, support::kOutcomeWaitMs))
        << server.output;
    ASSERT_TRUE(
        waitFor([&] { return chat::FindSpeakBox(c, 3) != nullptr; }, support::kOutcomeWaitMs))
        << server.output;
    chat::SpeakBox& bubble = *chat::FindSpeakBox(c, 3);
    EXPECT_TRUE(bubble.Visible);
    EXPECT_EQ(bubble.labPhrase.Caption, lobby::chatPhrases()[1]);
    EXPECT_TRUE(inHistory("老陈说道： 快出牌吧，时间不等人。"));
    EXPECT_FALSE(bubble.Region->empty()) << "the bubble is cut to its picture";

    auto& face = f.ucAni_BBQS[1];
    ASSERT_TRUE(
        waitFor([&] { return face.Visible && face.FrameCount() > 1; }, support::kOutcomeWaitMs))
        << server.output;
    EXPECT_DOUBLE_EQ(face.Left, 197 * c.foundations.g_ScaleX);
    EXPECT_DOUBLE_EQ(face.Top, 341 * c.foundations.g_ScaleY);
    // It plays: its frame moves on.
    const int frame = face.state().CurrentFrame;
    ASSERT_TRUE(
        waitFor([&] { return face.state().CurrentFrame != frame; }, support::kOutcomeWaitMs));
    // The bubble has faded in and the emoticon still plays.
    ASSERT_TRUE(waitFor([&] { return bubble.Alpha >= 200; }, support::kOutcomeWaitMs));
    EXPECT_FALSE(face.AnimatedGIF().isNull());

    hosttest::app();
    host::Renderer renderer(c.desktop);
    const QImage shot = tableWithBubbles(renderer);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.width(), static_cast<int>(f.Width));
    if (const char* dir = std::getenv("RAVOLT_SCREENSHOT_DIR")) {
        shot.save(
            QString::fromStdString(std::string(dir) + "/chat-table-" + GetParam().name + ".png"));
        const auto save = [&](const ui::Form& w, const char* what) {
            renderer.grab(w).save(QString::fromStdString(std::string(dir) + "/" + what + "-" +
                                                         GetParam().name + ".png"));
        };
        save(c.Talk(), "chat-history");
        save(c.huifu(), "chat-phrases");
        save(c.frmBiaoqing(), "chat-emoticons");
    }

    // Three seconds after it came the emoticon is gone; the bubble fades away after five.
    ASSERT_TRUE(waitFor([&] { return face.AnimatedGIF().isNull(); }, support::kOutcomeWaitMs));
    ASSERT_TRUE(waitFor([&] { return !bubble.tmrFadeIn.Enabled(); }, support::kOutcomeWaitMs));
    EXPECT_EQ(bubble.labPhrase.Caption, "");
    EXPECT_LT(bubble.Left, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, ChatEndToEnd,
                         ::testing::Values(Screen{"full", 1024, 768}, Screen{"small", 800, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
