/*
 * Tests the table client's start-up: how the window, table and frame fit each screen size, how the
 * dollar-separated launch line becomes settings, which lines end the program and with what code,
 * box and standard-error text, and how the login check is laid out. Most tests call start or
 * startAt on the fixture's shared client and then read its state. Tests that must watch a start-up
 * end build a fresh TestClient, set its CommandLine, call table::Form_Load directly and catch
 * platform::ProgramEnded. A refused start must connect nothing and leave the main window hidden.
 * The last tests feed odd and random lines to check that start-up either completes or ends the
 * program.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <array>
#include <functional>
#include <random>

#include "foundations/helpers.h"
#include "table_fixture.h"

namespace tabletest {
namespace {

using platform::SocketState;

// ---- Screen fit ----

struct ScreenRow {
    // Screen size in; then the expected window size, the table picture's place and size, the
    // number of frame paint operations recorded, and the scale used on both axes.
    int screenW, screenH;
    double winW, winH;
    double tableLeft, tableTop, tableW, tableH;
    std::size_t frameSlices;  // eight per paint of the frame
    float scale;
};

class ScreenFit : public TableTest, public ::testing::WithParamInterface<ScreenRow> {};

TEST_P(ScreenFit, WindowTableFrameAndScale) {
    const ScreenRow& r = GetParam();
    startAt(r.screenW, r.screenH);
    auto& f = form();
    EXPECT_EQ(f.Left, 0);
    EXPECT_EQ(f.Top, 0);
    EXPECT_EQ(f.Width, r.winW);
    EXPECT_EQ(f.Height, r.winH);
    EXPECT_EQ(f.Pic1.Left, r.tableLeft);
    EXPECT_EQ(f.Pic1.Top, r.tableTop);
    EXPECT_EQ(f.Pic1.Width, r.tableW);
    EXPECT_EQ(f.Pic1.Height, r.tableH);
    EXPECT_EQ(f.drawing().size(), r.frameSlices);
    EXPECT_EQ(client().foundations.g_ScaleX, r.scale);
    EXPECT_EQ(client().foundations.g_ScaleY, r.scale);
    // The bottom bar sits on the table's bottom edge.
    EXPECT_EQ(f.imgDilan.Top + f.imgDilan.Height, f.Pic1.Height);
    EXPECT_EQ(f.imgDilan.Width, r.scale == 1.0f ? 1024 : 800);
}

// At 1024x768 and 800x600 the window fills the screen and no frame is painted. At 1280x1024 the
// window is 1040 = 1024 + 2 * 8 wide and 796 = 768 + 20 + 8 high, with the table at (8, 20). At
// 1280x720 the height falls short of 768, so the scale is 0.78125 = 800 / 1024 and the frame is
// painted once.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFit,
    ::testing::Values(ScreenRow{1024, 768, 1024, 768, 0, 0, 1024, 768, 0, 1.0f},
                      ScreenRow{1280, 1024, 1040, 796, 8, 20, 1024, 768, 16, 1.0f},
                      ScreenRow{800, 600, 800, 600, 0, 0, 800, 600, 0, 0.78125f},
                      ScreenRow{1280, 720, 1040, 720, 8, 0, 1024, 720, 8, 0.78125f}),
    [](const auto& info) {
        // Names each case by its screen, e.g. "1280x1024".
        return std::to_string(info.param.screenW) + "x" + std::to_string(info.param.screenH);
    });

TEST_F(TableTest, LargeScreenFramePlacesButtonsAndDragBar) {
    startAt(1280, 1024);
    auto& f = form();
    // Painted twice (height, then width); the second paint, for the final size, lies on top.
    ASSERT_EQ(f.drawing().size(), 16u);
    // A slice in twips: source in the skin, destination on the window 15600 x 11940 twips.
    auto slice = [&](std::size_t i) {
        // The offset 8 skips the first paint's eight slices and reads only the second paint's.
        // Every slice must come from the skin picture.
        const ui::CanvasOp& op = f.drawing()[8 + i];
        EXPECT_EQ(op.picture, f.Skin.picture());
        std::array<double, 8> v = {op.source.x, op.source.y, op.source.width, op.source.height,
                                   op.dest.x,   op.dest.y,   op.dest.width,   op.dest.height};
        // At 15 twips per pixel the 1040 x 796 window is 15600 x 11940 twips.
        for (double& x : v) x *= 15;
        return v;
    };
    using S = std::array<double, 8>;
    // Slice 0 copies a 120 x 300 corner unscaled. Slice 1 stretches a 120-wide strip to 15360 =
    // 15600 - 2 * 120. Slice 4 stretches a side strip from 2880 to 11520 twips at x = 15600 - 120.
    // Slice 7 is the bottom-right corner at y = 11940 - 120.
    EXPECT_EQ(slice(0), (S{0, 0, 120, 300, 0, 0, 120, 300}));
    EXPECT_EQ(slice(1), (S{120, 0, 120, 300, 120, 0, 15360, 300}));
    EXPECT_EQ(slice(4), (S{570, 300, 120, 2880, 15480, 300, 120, 11520}));
    EXPECT_EQ(slice(7), (S{570, 3180, 120, 120, 15480, 11820, 120, 120}));
    // Close sits at 1019 px and minimise at 1001, where the drag bar's right edge ends. The drag
    // bar starts at 19.
    EXPECT_EQ(static_cast<int>(f.ImgClose[0].Left), 1019);
    EXPECT_EQ(static_cast<int>(f.ImgMin[0].Left), 1001);
    EXPECT_NEAR(f.ImgClose[0].Top, 25.0 / 15, 1e-9);
    EXPECT_EQ(static_cast<int>(f.LbMove.Left), 19);
    EXPECT_EQ(static_cast<int>(f.LbMove.Left + f.LbMove.Width), 1001);
    EXPECT_NEAR(f.LbMove.Height, 290.0 / 15, 1e-9);
    EXPECT_EQ(f.lcaption.ForeColor, ui::rgb(255, 255, 255));
    // The window's own pictures, loaded at start-up: the skin, the button faces and the icon.
    EXPECT_EQ(f.Skin.picture().width, 46);
    EXPECT_EQ(f.Skin.picture().height, 220);
    for (int face = 1; face <= 3; ++face) {
        EXPECT_EQ(f.ImgClose[face].picture().width, 16);
        EXPECT_EQ(f.ImgMin[face].picture().width, 16);
    }
    // Face 0 is expected to hold the same picture as face 1 for both buttons.
    EXPECT_EQ(f.ImgClose[0].picture(), f.ImgClose[1].picture());
    EXPECT_EQ(f.ImgMin[0].picture(), f.ImgMin[1].picture());
    ASSERT_FALSE(f.Icon->isNull());
    EXPECT_EQ(f.ImgIcon.picture(), f.Icon);
}

TEST_F(TableTest, FrameWithoutItsPicturesPaintsNothingButPlacesItsControls) {
    // The store is replaced and refilled by addPictures alone, so the skin and icon are missing.
    // Nothing is painted and the icon stays null, yet the close button is still placed at 1019.
    tc.resources = ui::ResourceStore{};
    addPictures(tc.resources);
    startAt(1280, 1024);
    auto& f = form();
    EXPECT_TRUE(f.drawing().empty());
    EXPECT_TRUE(f.Icon->isNull());
    EXPECT_EQ(static_cast<int>(f.ImgClose[0].Left), 1019);
}

TEST_F(TableTest, ReducedScaleSwapsTablePictureAndShrinksBars) {
    // An 800 x 600 picture put in Pic2 before start must become the table picture at the reduced
    // scale.
    ui::Picture small = ui::pictureFromBytes(gif(800, 600), -1);
    form().Pic2.setPicture(small);
    startAt(800, 600);
    auto& f = form();
    EXPECT_EQ(f.Pic1.picture(), small);
    EXPECT_EQ(f.children().front(), &f.Pic1);  // sent to the back
    EXPECT_EQ(f.Sysmsg[0].Font.Size, 8);
    EXPECT_EQ(f.Sysmsg[1].Font.Size, 8);
    EXPECT_TRUE(f.imgDilan.Stretch);
    // 91.40625 = 117 * 0.78125. The Top keeps the bar on the 600-pixel bottom edge.
    EXPECT_EQ(f.imgDilan.Height, 91.40625);
    EXPECT_EQ(f.imgDinglan.Height, 75);
    EXPECT_EQ(f.imgDilan.Top, 600 - 91.40625);
}

// ---- Command line ----

TEST_F(TableTest, SeventeenFieldsStartADirectConnection) {
    // fields() is the normal seventeen-field line, with index 0 as field 1. Here "a" is the
    // account, "c" the host and 1234 the port.
    start(join(fields()));
    auto& t = client().table;
    auto& p = client().protocol;
    auto& f = form();
    EXPECT_EQ(t.g_UserName, "a");
    EXPECT_EQ(client().cards.custom[0].name, "a");
    EXPECT_EQ(client().protocol.route.g_ServerHost, "c");
    EXPECT_EQ(client().protocol.route.g_ServerPort, 1234);
    EXPECT_EQ(f.Location.Caption, "北京");
    EXPECT_EQ(f.Location.Font.Size, 12);
    EXPECT_EQ(client().protocol.route.ProxyType, 0);
    EXPECT_FALSE(t.g_bCustomHall);
    EXPECT_FALSE(t.g_bSpectator);
    EXPECT_EQ(p.link.g_HallCaption, "Ossberg山庄");
    EXPECT_EQ(t.g_SiteNo, 5);
    EXPECT_EQ(t.g_BaseDir, base);
    // The catalogue path is the base folder plus the site number's folder.
    EXPECT_EQ(client().economy.g_ItemInfoPath, base + "/site5/iteminfo.xml");
    EXPECT_TRUE(std::filesystem::is_directory(base + "/res"));
    // The connection is under way and the login step armed.
    ASSERT_EQ(tc.socket.connectTargets.size(), 1u);
    EXPECT_EQ(tc.socket.connectTargets[0], (std::pair<std::string, int>{"c", 1234}));
    EXPECT_TRUE(f.TimerBong.Enabled());
    EXPECT_TRUE(p.pump.g_bLoginPending);
    EXPECT_EQ(p.pump.g_LoginTicks, 0);
    EXPECT_TRUE(p.link.g_bLinked);
    // The lobby came forward; the main window is shown minimised with its caption.
    ASSERT_EQ(tc.lobby.posted.size(), 1u);
    EXPECT_EQ(tc.lobby.posted[0].caption, "Ossberg山庄");
    EXPECT_EQ(tc.lobby.posted[0].msg, 274);
    EXPECT_EQ(tc.lobby.posted[0].wParam, 61728);
    EXPECT_TRUE(f.Visible);
    EXPECT_EQ(f.windowState, ui::WindowState::Minimized);
    EXPECT_EQ(f.Caption, "Ravolt");
    EXPECT_EQ(tc.lobby.bound, "Ravolt");
    EXPECT_EQ(f.Sysmsg[0].items(), std::vector<std::string>{"正在连接服务器..."});
    EXPECT_TRUE(f.AnNiu[0].Visible);
    EXPECT_EQ(client().matches.G_MatchType, 1);
    EXPECT_TRUE(f.Pic_prize.Visible);
    // The line is not kept once read.
    EXPECT_TRUE(t.CommandLine.empty());
    // Lobby messages now reach the main window: with no hand running the busy query is
    // answered "leave".
    tc.lobby.receive(1125);
    ASSERT_EQ(tc.lobby.posted.size(), 2u);
    EXPECT_EQ(tc.lobby.posted[1].msg, 1024);
}

TEST_F(TableTest, InitialStateAfterStartUp) {
    start(join(fields()));
    auto& p = client().protocol;
    auto& t = client().table;
    EXPECT_TRUE(client().chat.g_bCanChat);
    EXPECT_TRUE(client().media.g_bMusic);
    EXPECT_FALSE(client().media.g_bSound);  // no sound device
    EXPECT_TRUE(t.g_bNoClickYet);
    EXPECT_FALSE(t.g_bAdFailed);
    // The game clock's start is taken from the runtime's seconds since midnight at start-up.
    EXPECT_EQ(client().cards.countdown.g_GameClockStart, tc.rt.secondsSinceMidnight());
    EXPECT_EQ(t.ShuffleText[0], "正在随机换座中..");
    EXPECT_EQ(t.ShuffleText[3], "正在随机换座中.....");
    EXPECT_FALSE(form().WebBrowser1.Visible);
    EXPECT_FALSE(form().WebBrowser2.Visible);
    EXPECT_TRUE(client().table.AnNiuState[2]);
    EXPECT_FALSE(p.link.g_bReconnected);
    // Only the last 25 characters are compared, so the base folder prefix does not matter.
    EXPECT_EQ(client().media.SoundPath[1].substr(client().media.SoundPath[1].size() - 25),
              "/common/music/majiang.wav");
}

TEST_F(TableTest, StartUpWiresTheCardInput) {
    start(join(fields()));
    auto& own = client().cards.custom[0];
    own.sum = 1;
    own.card[0].ind = 7;
    auto& img = form().cardImage0[7];
    img.Top = client().cards.g_CardTop;
    img.Visible = true;
    // A left-button press on the image in slot 7, the own first card's ind, raises it by a fifth
    // of its height.
    img.MouseDown(ui::kLeftButton, 0, 5, 5);
    EXPECT_DOUBLE_EQ(img.Top, client().cards.g_CardTop - img.Height / 5);
    // The lower-all button puts it back while a hand is played.
    client().protocol.link.g_bInRoom = true;
    client().table.g_bPlaying = true;
    form().Operation[4].Click();
    EXPECT_DOUBLE_EQ(img.Top, client().cards.g_CardTop);
}

// The start countdown's three digits get their pictures and stay hidden in their place.
void expectCountdownDigits(table::MainForm& f, double scale) {
    for (int i = 0; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const auto& digit = f.Picture_ani[i];
        // The digits use resources 360 to 362, which the two tests below register as 111 x 133
        // GIFs. Size and left edge scale with the screen, e.g. 458 * 0.78125 = 357.8125 at
        // 800x600.
        EXPECT_EQ(digit.pictureNumber(), 360 + i);
        EXPECT_FALSE(digit.Visible);
        EXPECT_DOUBLE_EQ(digit.Width, 111 * scale);
        EXPECT_DOUBLE_EQ(digit.Height, 133 * scale);
        EXPECT_DOUBLE_EQ(digit.Left, 458 * scale);
    }
}

TEST_F(TableTest, TheStartCountdownsDigitsAtFullScale) {
    for (int id = 360; id <= 362; ++id) tc.resources.add("GIF", id, gif(111, 133));
    startAt(1024, 768);
    expectCountdownDigits(form(), 1.0);
}

TEST_F(TableTest, TheStartCountdownsDigitsAtTheReducedScale) {
    for (int id = 360; id <= 362; ++id) tc.resources.add("GIF", id, gif(111, 133));
    startAt(800, 600);
    expectCountdownDigits(form(), 800.0 / 1024.0);
}

TEST_F(TableTest, StartUpWiresTheKeysTheToolbarAndTheTimers) {
    start(join(fields()));
    auto& f = form();
    int esc = 27;
    // Key code 27 on the table must bring up the exit form.
    f.Pic1.KeyDown(esc, 0);
    EXPECT_TRUE(client().frmExit->Visible);
    // Moving over button 8 sets its hover to 1. Moving over the table clears it to 0.
    f.AnNiu.MouseMove(8, 0, 0, 1, 1);
    EXPECT_EQ(client().table.AnNiuHover[8], 1);
    f.Pic1.MouseMove(0, 0, 1, 1);
    EXPECT_EQ(client().table.AnNiuHover[8], 0);
    EXPECT_TRUE(static_cast<bool>(f.Timer_ani.onTimer));
    EXPECT_TRUE(static_cast<bool>(f.TimerShuffle.onTimer));
}

TEST_F(TableTest, CustomLobbyTakesBothCaptions) {
    auto f = fields();
    // Field 11 set to 1 makes the lobby custom. Field 12 is its window caption and field 13 the
    // game window's caption.
    f[10] = "1";
    f[11] = "我的大厅";
    f[12] = "牌桌一";
    tc.lobby.windows = {"我的大厅"};
    start(join(f));
    EXPECT_TRUE(client().table.g_bCustomHall);
    EXPECT_EQ(client().protocol.link.g_HallCaption, "我的大厅");
    EXPECT_EQ(form().Caption, "牌桌一");
    EXPECT_EQ(tc.lobby.bound, "牌桌一");
    // A custom lobby also turns on boss mode and sets the minimum turn to 1 second.
    EXPECT_TRUE(client().table.g_bBossMode);
    EXPECT_EQ(client().protocol.login.g_MinTurnSeconds, 1);
    ASSERT_EQ(tc.lobby.posted.size(), 1u);
    EXPECT_EQ(tc.lobby.posted[0].caption, "我的大厅");
}

// A custom lobby whose caption is the program's own (blanks aside, both empty included) would
// have the program answer itself: start-up refuses it.
TEST_F(TableTest, ALobbyCaptionEqualToTheGameCaptionIsRefused) {
    struct Row {
        std::string hall, game;
    } rows[] = {{"Hall", "Hall"}, {"Hall", " Hall  "}, {"", ""}, {"  ", ""}};
    for (const auto& row : rows) {
        // Each row gets a fresh client, so one refusal cannot affect the next row.
        TestClient local;
        local.lobby.windows = {row.hall};
        auto f = fields();
        f[10] = "1";
        f[11] = row.hall;
        f[12] = row.game;
        local.client.table.CommandLine = join(f);
        try {
            table::Form_Load(local.client);
            ADD_FAILURE() << "[" << row.hall << "] [" << row.game << "] was accepted";
        } catch (const platform::ProgramEnded& e) {
            EXPECT_EQ(e.code, 1);
            EXPECT_EQ(e.reason,
                      "bad command line: field 13 (game caption): the same caption as "
                      "the lobby's");
        }
        // The refusal comes before any connection is made.
        EXPECT_EQ(local.socket.connects, 0);
    }
}

TEST_F(TableTest, FieldElevenReadsItsLeadingNumber) {
    struct Row {
        const char* field;
        bool custom;
    } rows[] = {{"1", true},  {" 1 ", true}, {"1abc", true}, {"01", true},
                {"0", false}, {"2", false},  {"x1", false},  {"", false}};
    for (const auto& r : rows) {
        TestClient local;
        // Both the custom caption and the default lobby exist, so each row finds its lobby whether
        // or not it reads as custom.
        local.lobby.windows = {"H", "Ossberg山庄"};
        auto f = fields();
        f[10] = r.field;
        f[11] = "H";
        f[12] = "G";
        local.client.table.CommandLine = join(f);
        // Only a leading number of 1, after blanks, makes the lobby custom. Trailing text and
        // leading zeros are allowed, while "x1", "2" and "" give the default lobby.
        table::Form_Load(local.client);
        EXPECT_EQ(local.client.table.g_bCustomHall, r.custom) << "field 11 = '" << r.field << "'";
    }
}

TEST_F(TableTest, FewerThanFifteenFieldsKeepInitialValues) {
    // Ten fields, then the site and the base folder as the last pieces.
    start("a$b$c$1234$loc$0$$0$5$" + base + "$");
    auto& t = client().table;
    EXPECT_EQ(client().protocol.route.g_ProxyUser, "5");
    EXPECT_EQ(client().protocol.route.g_ProxyPass, base);
    // The password length recorded is the base path's length, since that piece filled the
    // password.
    EXPECT_EQ(client().protocol.route.g_ProxyPassLen, base.size());
    EXPECT_FALSE(t.g_bCustomHall);
    EXPECT_EQ(client().economy.g_PropEnabled, 0);
    EXPECT_EQ(t.g_SiteNo, 5);
    EXPECT_EQ(t.g_BaseDir, base);
    EXPECT_EQ(client().protocol.link.g_HallCaption, "Ossberg山庄");
}

TEST_F(TableTest, FewFieldsUsuallyEndAtTheCatalogue) {
    // The last pieces name site 7, which the base folder does not hold.
    auto ended = startEnds("a$b$c$1234$loc$0$$0$7$" + base + "$");
    EXPECT_EQ(ended.code, 1);
    ASSERT_EQ(tc.msgbox.shown.size(), 1u);
    EXPECT_EQ(tc.msgbox.shown[0].text, "请检查Ossberg大厅配置文件！");
    EXPECT_EQ(tc.msgbox.shown[0].title, "警告");
}

// The lobby may install its catalogue as a link: the start reads the goods through it.
TEST_F(TableTest, ACatalogueInstalledAsALinkIsRead) {
    const std::string installed = base + "/installed.xml", name = base + "/site5/iteminfo.xml";
    std::filesystem::rename(name, installed);
    // The relative link resolves from the site5 folder to base/installed.xml.
    std::filesystem::create_symlink("../installed.xml", name);
    start(join(fields()));
    EXPECT_TRUE(tc.msgbox.shown.empty());
    // The two goods of the fixture's catalogue are read through the link.
    EXPECT_EQ(client().economy.GoodsNum, 2);
}

TEST_F(TableTest, SpectatorLineStoresItsNumber) {
    // A six-piece line is read as a spectator line with site 1234, so that site's catalogue is
    // written first.
    writeCatalogue(1234);
    start("a$b$c$1234$" + base + "$77");
    EXPECT_TRUE(client().table.g_bSpectator);
    EXPECT_EQ(client().foundations.Detail[0].extra4, 77);
    EXPECT_EQ(client().table.g_BaseDir, base);
    EXPECT_EQ(client().table.g_SiteNo, 1234);
    EXPECT_EQ(form().Location.Font.Size, 10);  // more than 10 characters
    EXPECT_EQ(client().protocol.route.ProxyType, 0);
}

// A client started without its lobby says which lobby window it missed; the caption is the
// custom lobby's when the line names one, else the default lobby's.
TEST_F(TableTest, WithoutItsLobbyTheClientSaysWhichWindowIsMissing) {
    const struct {
        const char* custom;
        const char* caption;
        const char* missing;
    } rows[] = {
        {"0", "", "Ossberg山庄"}, {"0", "My Lobby", "Ossberg山庄"}, {"1", "My Lobby", "My Lobby"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.custom) + " " + row.caption);
        // This client's lobby windows are not set, so the expected lobby window is not found. With
        // field 11 at 0 the missing window is the default lobby's, whatever the caption field
        // holds.
        TestClient local;
        auto f = fields();
        f[10] = row.custom;
        f[11] = row.caption;
        f[12] = "My Game";
        local.client.table.CommandLine = join(f);
        try {
            table::Form_Load(local.client);
            ADD_FAILURE() << "start-up went on";
        } catch (const platform::ProgramEnded& e) {
            EXPECT_EQ(e.code, 1);
            EXPECT_EQ(e.reason, std::string("no lobby window \"") + row.missing +
                                    "\": the lobby starts the client (ravolt --help)");
        }
        EXPECT_EQ(local.socket.connects, 0);
        EXPECT_TRUE(local.msgbox.shown.empty());
    }
}

// Every refusal of start-up in one table: how the program ends, the box it shows first (if
// any), whether the lobby was told, and that nothing was connected.
TEST_F(TableTest, RefusalsEndStartUp) {
    // The normal launch line with one field changed.
    auto withField = [&](std::size_t index, const std::string& value) {
        auto f = fields();
        f[index] = value;
        return join(f);
    };
    // A catalogue cut off after its opening item element, so it cannot be parsed.
    const std::string brokenCatalogue = "<?xml version=\"1.0\" encoding=\"GBK\"?><iteminfo><item>";
    struct Row {
        const char* name;
        std::function<std::string(TestClient&)> prepare;  // returns the launch line
        int code;
        std::string box;  // "" for none
        bool lobbyRestored;
        // Every row leaves this at 0: no refusal may open a connection.
        int connects = 0;
    };
    const Row rows[] = {
        {"an empty line", [](TestClient&) { return std::string(); }, 1,
         "本游戏需从游戏大厅中启动！", false},
        {"a line of blanks", [](TestClient&) { return std::string("   "); }, 1,
         "本游戏需从游戏大厅中启动！", false},
        {"a site without a catalogue", [&](TestClient&) { return withField(15, "6"); }, 1,
         "请检查Ossberg大厅配置文件！", false},
        {"a broken catalogue",
         [&](TestClient&) {
             writeCatalogue(7);
             platform::writeFile(base + "/site7/iteminfo.xml", brokenCatalogue.data(),
                                 brokenCatalogue.size());
             return withField(15, "7");
         },
         1, "请检查Ossberg大厅配置文件！", false},
        {"a catalogue that is a pipe",
         [&](TestClient&) {
             writeCatalogue(8);
             const std::string path = base + "/site8/iteminfo.xml";
             std::filesystem::remove(path);
             ::mkfifo(path.c_str(), 0600);
             return withField(15, "8");
         },
         1, "请检查Ossberg大厅配置文件！", false},
        {"a catalogue that is an endless device",
         [&](TestClient&) {
             writeCatalogue(9);
             const std::string path = base + "/site9/iteminfo.xml";
             std::filesystem::remove(path);
             // The device never ends, yet the start must still end with the catalogue box.
             std::filesystem::create_symlink("/dev/zero", path);
             return withField(15, "9");
         },
         1, "请检查Ossberg大厅配置文件！", false},
        {"a catalogue that is a folder",
         [&](TestClient&) {
             // A directory stands at the catalogue's path.
             std::filesystem::create_directories(base + "/site10/iteminfo.xml");
             return withField(15, "10");
         },
         1, "请检查Ossberg大厅配置文件！", false},
        {"an unusable window folder",
         [&](TestClient& t) {
             // An unusable lock ends start-up with no box, while a lock held elsewhere shows the
             // already-running box.
             t.lock.result = platform::InstanceLock::Result::Unusable;
             return join(fields());
         },
         1, "", false},
        // Without its lobby the client ends as soon as the line is read: nothing connects and
        // no box waits, not even the catalogue's or a custom lobby's.
        {"no lobby window",
         [&](TestClient& t) {
             t.lobby.windows.clear();
             return join(fields());
         },
         1, "", false},
        {"no lobby window and no catalogue",
         [&](TestClient& t) {
             t.lobby.windows.clear();
             // Without the lobby window the missing catalogue is never reported: the start ends
             // before the catalogue is read.
             return withField(15, "6");
         },
         1, "", false},
        {"no window of the custom lobby",
         [&](TestClient&) {
             auto f = fields();
             f[10] = "1";
             f[11] = "My Lobby";
             f[12] = "My Game";
             return join(f);
         },
         1, "", false},
        {"a second instance",
         [&](TestClient& t) {
             t.lock.result = platform::InstanceLock::Result::HeldElsewhere;
             return join(fields());
         },
         1, "Ravolt已经运行！", false},
        {"a site that is not a number",
         [](TestClient&) { return std::string("a$b$c$1234$loc$x$y$"); }, 1, "", false},
        {"a spectator line without its number",
         [](TestClient&) { return std::string("a$b$c$1234$loc$12abc"); }, 1, "", false},
        {"a proxy without a port", [&](TestClient&) { return withField(5, "5"); }, 1, "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TestClient local;
        local.lobby.windows = {"Ossberg山庄"};
        // prepare may change the client's lock result or lobby windows before it returns the
        // launch line.
        local.client.table.CommandLine = row.prepare(local);
        try {
            table::Form_Load(local.client);
            ADD_FAILURE() << "start-up went on";
        } catch (const platform::ProgramEnded& e) {
            EXPECT_EQ(e.code, row.code);
        }
        if (row.box.empty()) {
            EXPECT_TRUE(local.msgbox.shown.empty());
        } else {
            ASSERT_EQ(local.msgbox.shown.size(), 1u);
            EXPECT_EQ(local.msgbox.shown[0].text, row.box);
            EXPECT_EQ(local.msgbox.shown[0].title, "警告");
        }
        // No row expects a lobby post, so none of these refusals restores the lobby.
        EXPECT_EQ(local.lobby.posted.size(), row.lobbyRestored ? 1u : 0u);
        EXPECT_EQ(local.socket.connects, row.connects);
        EXPECT_FALSE(local.client.MainForm().Visible) << "ended before the window was shown";
    }
}

// A refusal with a box says why on standard error before the box comes up (nobody may see the
// box), and only then: the end, with the same why, says it no more.
TEST_F(TableTest, ARefusalSaysWhyOnStandardErrorWhileItsBoxIsUp) {
    struct Row {
        const char* box;
        std::function<std::string(TestClient&)> prepare;  // returns the launch line
        std::string said;                                 // a pattern of the whole output
    };
    const Row rows[] = {
        {"Ravolt已经运行！",
         [&](TestClient& t) {
             t.lock.result = platform::InstanceLock::Result::HeldElsewhere;
             return join(fields());
         },
         "ravolt: another client is already running\n"},
        {"本游戏需从游戏大厅中启动！", [](TestClient&) { return std::string(); },
         "ravolt: no command line: the lobby starts the client\n"},
        {"请检查Ossberg大厅配置文件！",
         [&](TestClient&) {
             auto f = fields();
             f[15] = "6";
             return join(f);
         },
         "ravolt: the goods catalogue /.*/site6/iteminfo.xml is missing or broken\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.box);
        TestClient local;
        local.lobby.windows = {"Ossberg山庄"};
        local.client.table.CommandLine = row.prepare(local);
        std::string saidWhileShown;
        // This runs while the box is up. It keeps what standard error held so far and restarts
        // capture, so saidAfter holds only what came after the box.
        local.msgbox.whileShown = [&] {
            saidWhileShown = testing::internal::GetCapturedStderr();
            testing::internal::CaptureStderr();
        };
        testing::internal::CaptureStderr();
        try {
            table::Form_Load(local.client);
            ADD_FAILURE() << "start-up went on";
        } catch (const platform::ProgramEnded& e) {
            EXPECT_EQ(e.code, 1);
            // The reason is given to sayWhyAtTheEnd as the program's end would; it must print
            // nothing more once the box has said why.
            foundations::sayWhyAtTheEnd(e.reason);  // as the program's end says it
        }
        const std::string saidAfter = testing::internal::GetCapturedStderr();
        ASSERT_EQ(local.msgbox.shown.size(), 1u);
        EXPECT_EQ(local.msgbox.shown[0].text, row.box);
        EXPECT_THAT(saidWhileShown, testing::MatchesRegex(row.said));
        EXPECT_EQ(saidAfter, "");
    }
}

// Holding the instance lock, the start clears what killed runs left for the browser; a start
// that does not get the lock clears nothing.
TEST_F(TableTest, TheStartThatHoldsTheLockClearsTheBrowsersLeftovers) {
    start(join(fields()));
    // One clearing is recorded for the start that holds the lock.
    EXPECT_EQ(tc.urls.leftoversRemoved, std::vector<bool>{true});
    for (auto refused : {platform::InstanceLock::Result::HeldElsewhere,
                         platform::InstanceLock::Result::Unusable}) {
        TestClient local;
        local.lobby.windows = {"Ossberg山庄"};
        local.lock.result = refused;
        local.client.table.CommandLine = join(fields());
        EXPECT_THROW(table::Form_Load(local.client), platform::ProgramEnded);
        EXPECT_TRUE(local.urls.leftoversRemoved.empty());
    }
}

// Bad fields end start-up through the error path; the lobby is restored when its caption is
// already known at that point. A launch line over 64 KB is refused whole.
TEST_F(TableTest, BadFieldsTakeTheErrorPath) {
    struct Row {
        int field;  // 1-based
        std::string value;
        bool lobbyRestored;
    } rows[] = {
        {4, "0", false},
        {4, "65536", false},
        {4, "12a", false},
        {4, "", false},
        {6, "", false},
        {6, "40000", false},
        {8, "", false},
        {8, "-1", false},
        {14, "x", false},
        {15, "32768", false},
        {16, "", false},
        {9, std::string(256, 'u'), false},
        {1, std::string(17, 'a'), true},
        {2, std::string(229, 'p'), true},
        {1, "张三", true},
        {2, "密码", true},
        {17, "..", false},
        {17, "/", false},
        {17, "/tmp/..", false},
        {17, "relative/folder", false},
        {17, "/no/such/folder", false},
        {5, std::string(70 * 1024, 'x'), false},
    };
    // The ranges checked: port 1 to 65535 and numeric; proxy type present and not 40000; proxy
    // port present and not negative; field 14 numeric; field 15 within -32768 to 32767; site
    // present; proxy user under 256 characters; account up to 16 and password up to 228
    // characters, both without these non-ASCII names; base folder an existing absolute folder that
    // is not the root and has no "..".
    for (const auto& r : rows) {
        TestClient local;
        local.lobby.windows = {"Ossberg山庄"};
        auto f = fields();
        // Field numbers are 1-based, so index field - 1 is replaced.
        f[r.field - 1] = r.value;
        local.client.table.CommandLine = join(f);
        try {
            table::Form_Load(local.client);
            ADD_FAILURE() << "field " << r.field << " = '" << r.value << "' was accepted";
        } catch (const platform::ProgramEnded& e) {
            EXPECT_EQ(e.code, 1) << "field " << r.field;
        }
        EXPECT_TRUE(local.msgbox.shown.empty());
        EXPECT_EQ(local.lobby.posted.size(), r.lobbyRestored ? 1u : 0u)
            << "field " << r.field << " = " << r.value;
    }
}

TEST_F(TableTest, GoodFieldValuesAtTheLimits) {
    struct Row {
        int field;
        std::string value;
    } rows[] = {{4, "40000"},
                {4, "65535"},
                {4, "1"},
                {6, "4"},
                {14, "2.5"},
                {15, "-32768"},
                {1, std::string(16, 'a')},
                {2, std::string(228, 'p')}};
    // These are the accepted neighbours of the refused values in BadFieldsTakeTheErrorPath, such
    // as a 16-character account against 17 and -32768 against 32768.
    for (const auto& r : rows) {
        TestClient local;
        local.lobby.windows = {"Ossberg山庄"};
        auto f = fields();
        f[r.field - 1] = r.value;
        local.client.table.CommandLine = join(f);
        EXPECT_NO_THROW(table::Form_Load(local.client)) << "field " << r.field << " = " << r.value;
    }
}

TEST_F(TableTest, NumericFieldsRoundHalfToEven) {
    auto f = fields();
    // Halves round to even: 2.5 gives 2 and 3.5 gives 4.
    f[13] = "2.5";
    f[14] = "3.5";
    start(join(f));
    EXPECT_EQ(client().economy.g_PropEnabled, 2);
    EXPECT_EQ(client().economy.g_PropParam, 4);
}

TEST_F(TableTest, ProxyTypeChoosesTheConnection) {
    auto f = fields();
    // Proxy type 5 with host, port, user and password. The recorded lengths 4 and 2 are those of
    // "user" and "pw".
    f[5] = "5";
    f[6] = "127.0.0.1";
    f[7] = "1080";
    f[8] = "user";
    f[9] = "pw";
    start(join(f));
    auto& route = client().protocol.route;
    EXPECT_EQ(route.g_ProxyHost, "127.0.0.1");
    EXPECT_EQ(route.g_ProxyPort, 1080);
    EXPECT_EQ(route.g_ProxyUserLen, 4);
    EXPECT_EQ(route.g_ProxyPassLen, 2);
    // The socket goes to the proxy; the login waits for the handshake.
    ASSERT_GE(tc.socket.connectTargets.size(), 1u);
    EXPECT_EQ(tc.socket.connectTargets[0], (std::pair<std::string, int>{"127.0.0.1", 1080}));
    EXPECT_FALSE(client().protocol.pump.g_bLoginPending);
}

TEST_F(TableTest, OtherProxyTypeStartsWithoutAConnection) {
    auto f = fields();
    // With type 4 no socket is opened and TimerBong stays off, yet the window is shown and the
    // lobby still gets its one post.
    f[5] = "4";
    start(join(f));
    EXPECT_EQ(tc.socket.connects, 0);
    EXPECT_FALSE(form().TimerBong.Enabled());
    EXPECT_TRUE(form().Visible);
    EXPECT_EQ(tc.lobby.posted.size(), 1u);
}

TEST_F(TableTest, LocationFontFollowsScaleAndLength) {
    struct Row {
        int w, h;
        const char* location;
        double font;
    } rows[] = {{1024, 768, "北京", 12},
                {1024, 768, "12345678901", 10},
                {800, 600, "北京", 10},
                {800, 600, "12345678901", 8}};
    for (const auto& r : rows) {
        TestClient local;
        local.lobby.windows = {"Ossberg山庄"};
        local.screen.value = {r.w, r.h};
        auto f = fields();
        f[4] = r.location;
        local.client.table.CommandLine = join(f);
        table::Form_Load(local.client);
        EXPECT_EQ(local.client.MainForm().Location.Font.Size, r.font)
            << r.location << " at " << r.w;
        EXPECT_EQ(local.client.MainForm().Location.Caption, r.location);
    }
}

TEST_F(TableTest, PasswordIsNeverInWhatTheProgramReports) {
    auto f = fields();
    f[1] = "s3cret-pass";
    // An empty port makes start-up fail after the password was read. The end's text and any box
    // are then searched for it.
    f[3] = "";  // error path after the password was read
    auto ended = startEnds(join(f));
    EXPECT_EQ(std::string(ended.what()).find("s3cret"), std::string::npos);
    for (auto& box : tc.msgbox.shown) {
        EXPECT_EQ(box.text.find("s3cret"), std::string::npos);
        EXPECT_EQ(box.title.find("s3cret"), std::string::npos);
    }
}

// ---- The login frame ----

std::array<std::uint8_t, 272> expectedCheck(const std::string& account,
                                            const std::string& password) {
    // Builds the expected 272-byte check: zeroes except byte 3 = 18 and byte 14 = 1, the account
    // from offset 16 and the password from offset 32, byte for byte. A 16-byte account fills 16 to
    // 31 exactly, and a 228-byte password ends at 259.
    std::array<std::uint8_t, 272> b{};
    b[3] = 18;
    b[14] = 1;
    for (std::size_t k = 0; k < account.size(); ++k)
        b[16 + k] = static_cast<std::uint8_t>(account[k]);
    for (std::size_t k = 0; k < password.size(); ++k)
        b[32 + k] = static_cast<std::uint8_t>(password[k]);
    return b;
}

TEST_F(TableTest, CheckByteForByte) {
    struct Row {
        std::string account, password;
        std::string sentPassword = {};  // as it goes out, when it differs
    } rows[] = {{"a", "b"},
                {"player01", "pw123456"},
                {std::string(16, 'x'), std::string(228, 'y')},
                {"Zz~!", ""},
                // Bytes that are not UTF-8 go out as one '?' each; no good byte is lost.
                {"a", "\xFF\xFE\x80pw", "???pw"}};
    for (const auto& r : rows) {
        TestClient local;
        local.lobby.windows = {"Ossberg山庄"};
        auto f = fields();
        f[0] = r.account;
        f[1] = r.password;
        local.client.table.CommandLine = join(f);
        table::Form_Load(local.client);
        // An empty sentPassword means the password goes out unchanged.
        const std::string& sent = r.sentPassword.empty() ? r.password : r.sentPassword;
        EXPECT_EQ(local.client.protocol.link.check, expectedCheck(r.account, sent)) << r.account;
    }
}

}  // namespace
}  // namespace tabletest

namespace tabletest {
namespace {

// Before start-up ends the lobby's messages go to whatever handled them before; afterwards the
// main window handles its four and passes every other message on.
TEST_F(TableTest, LobbyMessagesReachTheMainWindowOnlyAfterStartUp) {
    std::vector<int> before;
    // Records the messages that reach the handler in place before start-up.
    tc.lobby.onMessage = [&](int msg, long, long) { before.push_back(msg); };
    start(join(fields()));
    // Drops start-up's own post so only the reply to 1125 is counted.
    tc.lobby.posted.clear();
    tc.lobby.receive(5000);
    tc.lobby.receive(1127);
    EXPECT_EQ(before, (std::vector<int>{5000, 1127}));  // not the main window's: passed on
    tc.lobby.receive(1125);
    EXPECT_EQ(before.size(), 2u);  // handled by the main window
    ASSERT_EQ(tc.lobby.posted.size(), 1u);
    EXPECT_EQ(tc.lobby.posted[0].msg, 1024);
}

}  // namespace
}  // namespace tabletest

namespace tabletest {
namespace {

// Whatever the lobby passes, start-up either completes or ends the program; nothing else. A
// start-up that completes has built the login frame, started the main timer and taken over the
// lobby's messages; one that ends gives its reason and has taken over nothing.
TEST_F(TableTest, OddLinesNeverBreakStartUp) {
    // Among these: an empty field set, a 100000-character field, a port past any integer, bytes
    // that are not UTF-8, a negative site, a device as the base folder, spectator numbers in
    // exponent form or with blanks, and an embedded NUL (the length 5 keeps it).
    const std::vector<std::string> lines = {
        "$",
        "$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$",
        std::string(100000, 'a') + "$",
        "a$b$c$99999999999999999999$x$0$$0$$$0$$$0$0$5$" + base + "$",
        "\xff\xfe$\x80$c$1$\xc3$0$$0$$$0$$$0$0$5$" + base + "$",
        "a$b$c$1$loc$0$$0$$$0$$$0$0$-5$" + base + "$",
        "a$b$c$1$loc$0$$0$$$0$$$0$0$5$/dev/null$",
        "a$b$c$1$loc$1e9",
        "a$b$c$1$loc$ 7 ",
        std::string("a\0b$c", 5),
    };
    int completed = 0;
    for (const auto& line : lines) {
        SCOPED_TRACE(line.substr(0, 60));
        TestClient local;
        local.lobby.windows = {"Ossberg山庄"};
        local.client.table.CommandLine = line;
        bool done = false;
        try {
            table::Form_Load(local.client);
            done = true;
        } catch (const platform::ProgramEnded& e) {
            EXPECT_FALSE(e.reason.empty());
        }
        const auto& c = local.client;
        // The message hook is installed exactly when start-up completed.
        EXPECT_EQ(c.table.g_bWndProcInstalled, done);
        if (!done)
            continue;
        ++completed;
        EXPECT_EQ(c.protocol.link.check[3], 18) << "the login frame";
        // A completed start either uses a proxy or has TimerBong running.
        EXPECT_TRUE(c.protocol.route.ProxyType != 0 || local.client.MainForm().TimerBong.Enabled());
    }
    // At least one line completes and at least one ends, so both outcomes are exercised.
    EXPECT_GT(completed, 0);
    EXPECT_LT(completed, static_cast<int>(lines.size()));
}

}  // namespace
}  // namespace tabletest

namespace tabletest {
namespace {

// Lines built at random from pieces the lobby could plausibly send, plus junk: start-up either
// completes or ends the program, and never fails in any other way.
TEST_F(TableTest, RandomLinesNeverBreakStartUp) {
    const std::vector<std::string> tokens = {
        "$",     "$",     "$",          "0", "1",  "5",    "-1",   "32767",
        "32768", "65535", "2.5",        " ", "a",  "北京", "\xff", "\x80\x80",
        "",      "1e3",   ".",          "-", "+7", "c",    base,   "/nonexistent",
        "\t",    "0.5",   "99999999999"};
    // A fixed seed makes every run build the same 400 lines.
    std::mt19937 gen(20261213);
    std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
    std::uniform_int_distribution<int> count(0, 40);
    std::uniform_int_distribution<int> field(0, 16);
    int completed = 0;
    for (int round = 0; round < 400; ++round) {
        std::string line;
        // Even rounds join 0 to 40 random tokens. Odd rounds take the normal line, replace up to
        // three of its 17 fields, and, unless the round is a multiple of 3, cut it to at most 120
        // characters.
        if (round % 2 == 0) {
            for (int n = count(gen); n > 0; --n) line += tokens[pick(gen)];
        } else {
            // A normal line with a few fields replaced or cut short.
            auto f = fields();
            for (int n = count(gen) % 4; n > 0; --n) f[field(gen)] = tokens[pick(gen)];
            line = join(f).substr(0, round % 3 == 0 ? line.npos : count(gen) * 3);
        }
        TestClient local;
        local.lobby.windows = {"Ossberg山庄"};
        local.client.table.CommandLine = line;
        try {
            table::Form_Load(local.client);
            // Only ProgramEnded is caught, so any other exception fails the test.
            ++completed;
        } catch (const platform::ProgramEnded&) {
        }
    }
    EXPECT_GT(completed, 0);  // some lines get through the whole start-up
}

}  // namespace
}  // namespace tabletest
