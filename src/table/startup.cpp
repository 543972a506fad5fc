// Start-up: the main window's load event.
#include <cmath>
#include <exception>
#include <filesystem>

#include "app/client.h"
#include "cards/hand_layout.h"
#include "cards/seats.h"
#include "economy/goods.h"
#include "economy/prizes.h"
#include "economy/stakes.h"
#include "economy/windows.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"
#include "matches/matches.h"
#include "media/effects.h"
#include "media/sound.h"
#include "platform/gbk.h"
#include "protocol/launch.h"
#include "protocol/leave.h"
#include "protocol/link_queries.h"
#include "protocol/link_updates.h"
#include "protocol/lobby_link.h"
#include "protocol/login.h"
#include "protocol/rings.h"
#include "protocol/socks5.h"
#include "table/launch.h"
#include "table/main_window.h"

namespace table {

namespace {

constexpr const char* kWarning = "警告";
constexpr const char* kDefaultHall = "Ossberg山庄";
// The login frame holds the account in bytes 16..31 and the password in 32..259; longer
// values would run into each other or into the echo bytes.
constexpr std::size_t kMaxAccount = 16;
constexpr std::size_t kMaxPassword = 228;
// A launch line is a few hundred bytes; a longer one is refused before it is read.
constexpr std::size_t kMaxLaunchLine = 64 * 1024;

// A refusal the player answers in a box before the program ends. Why is said on standard
// error as the box comes up, since nobody may see the box (behind the table, on a screen
// nobody watches).
[[noreturn]] void refuse(app::Client& client, const std::string& text, const std::string& why) {
    foundations::sayWhy(why);
    client.svc.msgbox.show(text, kWarning);
    client.runtime().endProgram(1, why);
    std::terminate();  // endProgram never returns
}

// Ends the program, saying why, when no window has the lobby's caption, or when the window
// cannot be looked for (the cause is said then); an empty caption names no lobby.
void endWithoutLobby(app::Client& client, const std::string& caption) {
    if (foundations::trimBlanks(caption).empty() || client.svc.lobby.windowExists(caption))
        return;
    if (const std::string why = client.svc.lobby.lookProblem(); !why.empty())
        client.runtime().endProgram(
            1, "the lobby window \"" + caption + "\" cannot be reached: " + why);
    client.runtime().endProgram(
        1, "no lobby window \"" + caption + "\": the lobby starts the client (ravolt --help)");
}

// The launch fields by number, for the message of one that cannot be used.
constexpr const char* kFieldNames[] = {"",
                                       "account",
                                       "password",
                                       "server",
                                       "server port",
                                       "location",
                                       "proxy type",
                                       "proxy host",
                                       "proxy port",
                                       "proxy user",
                                       "proxy password",
                                       "custom lobby",
                                       "lobby caption",
                                       "game caption",
                                       "props",
                                       "props value",
                                       "site",
                                       "base folder"};

LaunchError fieldError(int field, const std::string& what) {
    return LaunchError("field " + std::to_string(field) + " (" + kFieldNames[field] + "): " + what);
}

// The single-byte codes of a text whose every character has one; LaunchError otherwise.
std::string singleByteText(const std::string& utf8) {
    for (char32_t cp : platform::toCodePoints(utf8))
        if (!platform::isSingleByteGbk(cp))
            throw LaunchError("a character without a single-byte code");
    return platform::toGbk(utf8);
}

// One launch field, number i; `rest` is the line after it.
void readLaunchField(app::Client& client, protocol::Route& route, int i, const std::string& field,
                     const std::string& rest) {
    auto& f = client.MainForm();
    auto& t = client.table;
    switch (i) {
        case 1:
            t.g_UserName = field;
            cards::SetSeatAccount(client, 0, field);
            break;
        case 2:
            t.g_Password = field;
            break;
        case 3:
            route.g_ServerHost = field;
            break;
        case 4:
            route.g_ServerPort = toPort(field, 1);
            break;
        case 5:
            if (client.foundations.g_ScaleX < 1.0f)
                f.Location.Font.Size = 10;
            if (platform::charCount(field) > 10)
                f.Location.Font.Size -= 2;
            f.Location.Caption = field;
            if (t.g_bSpectator) {
                auto v = parseNumber(rest);
                if (!v)
                    throw LaunchError("a spectator's line must end in its number");
                client.foundations.Detail[0].extra4 = *v;
            }
            break;
        case 6:
            route.ProxyType = toInt16(field);
            break;
        case 7:
            route.g_ProxyHost = field;
            break;
        case 8:
            // Unused by a direct connection, so 0 is accepted here; a proxy needs a real port.
            route.g_ProxyPort = toPort(field, 0);
            break;
        case 9:
            if (platform::charCount(field) > 255)
                throw LaunchError("longer than 255 characters");
            route.g_ProxyUser = field;
            route.g_ProxyUserLen = static_cast<std::uint8_t>(platform::charCount(field));
            break;
        case 10:
            if (platform::charCount(field) > 255)
                throw LaunchError("longer than 255 characters");
            route.g_ProxyPass = field;
            route.g_ProxyPassLen = static_cast<std::uint8_t>(platform::charCount(field));
            break;
        case 11:
            if (leadingValue(field) == 1)
                t.g_bCustomHall = true;
            break;
        case 12:
            protocol::SetHallCaption(client, field);
            break;
        case 13:
            t.g_GameCaption = field;
            break;
        case 14:
            client.economy.g_PropEnabled = toInt16(field);
            break;
        case 15:
            client.economy.g_PropParam = toInt16(field);
            break;
    }
}

// The launch fields. Returns the "$"-split pieces for the lobby folders.
std::vector<std::string> readLaunchFields(app::Client& client, const std::string& line) {
    auto& t = client.table;
    std::vector<std::string> pieces = splitPieces(line);
    t.g_bSpectator = line.back() != '$';

    // The way to the server goes to the link, also as far as it was read when a field fails.
    protocol::Route route;
    std::string rest = line;
    for (int i = 1; i <= 15; ++i) {
        auto j = rest.find('$');
        if (j == std::string::npos)
            continue;
        std::string field = rest.substr(0, j);
        rest = rest.substr(j + 1);
        try {
            readLaunchField(client, route, i, field, rest);
        } catch (const LaunchError& e) {
            protocol::SetRoute(client, std::move(route));
            throw fieldError(i, e.what());
        }
    }
    const bool proxyWithoutPort = route.ProxyType == 5 && route.g_ProxyPort == 0;
    protocol::SetRoute(client, std::move(route));
    if (proxyWithoutPort)
        throw fieldError(8, "a proxy needs a port");
    return pieces;
}

// The login frame.
void buildCheck(app::Client& client) {
    foundations::Frame check{};
    check[2] = 0;
    check[3] = 18;
    check[14] = 1;
    std::string account, password;
    try {
        account = singleByteText(cards::SeatAccount(client, 0));
    } catch (const LaunchError& e) {
        throw fieldError(1, e.what());
    }
    try {
        password = singleByteText(client.table.g_Password);
    } catch (const LaunchError& e) {
        throw fieldError(2, e.what());
    }
    if (account.size() > kMaxAccount)
        throw fieldError(1, "longer than 16 bytes");
    if (password.size() > kMaxPassword)
        throw fieldError(2, "longer than 228 bytes");
    for (std::size_t k = 0; k < account.size(); ++k)
        check[16 + k] = static_cast<std::uint8_t>(account[k]);
    for (std::size_t k = 0; k < password.size(); ++k)
        check[32 + k] = static_cast<std::uint8_t>(password[k]);
    protocol::SetLoginFrame(client, check);
}

// The pictures the window is designed with: the table's bars and frames and the fixed
// pictures of its buttons and marks.
void loadDesignPictures(app::Client& client) {
    auto& f = client.MainForm();
    const std::pair<int, ui::Image*> design[] = {
        {130, &f.imgDilan},
        {131, &f.imgDinglan},
        {132, &f.imgLocation},
        {133, &f.Bird},
        {134, &f.ImgShuffle},
        {135, &f.ImageZhuangJia},
        {136, &f.Time_Img},
        {137, &f.imgKanDiPai},
        {138, &f.Img_MingxiKuang},
        {139, &f.Imgwealth},
        {450, &f.Bank},
        {280, &f.OK[0]},
        // The start countdown's digits 3, 2 and 1.
        {360, &f.Picture_ani[0]},
        {361, &f.Picture_ani[1]},
        {362, &f.Picture_ani[2]},
    };
    for (auto [id, image] : design) foundations::LoadResGif(client, id, "GIF", *image);

    // The frame's own pictures: the skin, the three faces of each frame button, the icon.
    foundations::LoadResGif(client, kDesignSkin, kDesignType, f.Skin);
    for (int face = 1; face <= 3; ++face) {
        foundations::LoadResGif(client, kDesignClose + face - 1, kDesignType, f.ImgClose[face]);
        foundations::LoadResGif(client, kDesignMinimise + face - 1, kDesignType, f.ImgMin[face]);
    }
    f.Icon = foundations::LoadResGifPicture(client, kDesignIcon, kDesignType);
}

void startUp(app::Client& client) {
    auto& t = client.table;
    auto& f = client.MainForm();
    wireMainForm(client);
    // The socket's events and the main timer are wired now; the lobby's messages reach the
    // main window only once start-up has installed its handler (last step).
    auto previousHandler = client.svc.lobby.onMessage;
    protocol::WireLink(client);
    client.svc.lobby.onMessage = previousHandler;
    loadDesignPictures(client);

    // Rings, first flags, the hidden pages.
    protocol::StartLink(client);
    t.g_bBossMode = false;
    t.g_bBossKey = false;
    client.result.g_bResultShowing = false;
    client.table.g_bShuffleAni = false;
    f.WebBrowser2.Visible = false;
    f.WebBrowser1.Visible = false;
    f.m_bFrameButtonsNormal = true;

    // Screen fit and scale.
    fitScreen(client);

    // Initial state.
    t.g_bAdFailed = false;
    protocol::StopActivity(client);
    client.chat.g_bCanChat = true;
    t.F1_flag = false;
    media::ResetSoundFlags(client);
    t.g_bNoClickYet = true;
    f.m_bWhisperPending = false;

    // Sound: every run starts with the background loop at full volume.
    media::InitSoundFiles(client);
    media::InitMusic(client);
    media::InitDirectSound(client);
    media::StopWav(client);
    media::PlayBackgroundLoop(client);

    // Picture ids and the seat side of the table.
    client.table.g_bReady = false;
    client.table.g_SeatedCount = 0;
    foundations::InitPicIds(client);
    LayoutSeatControls(client);

    // Purchase state and the seat-change display.
    client.economy.g_bSmokeOrder = false;
    client.economy.g_buy_smoke_num = 0;
    client.table.g_bInHand = false;
    for (auto& s : client.table.SeatName) s.clear();
    t.g_ShuffleIndex = 0;
    f.TimerShuffle.setEnabled(false);
    f.LblShuffle.Visible = false;
    f.ImgShuffle.Visible = false;
    f.WebBrowser2.Visible = false;
    client.table.g_bShuffleOffer = false;
    t.ShuffleText = {"正在随机换座中..", "正在随机换座中...", "正在随机换座中....",
                     "正在随机换座中....."};

    // Matches and stakes.
    matches::initMatchData(client);
    economy::InitChipUI(client);
    client.matches.G_MatchType = 0;
    client.table.g_JuNum = 0;

    // The command line. The copy in the state is dropped once read.
    std::string line = foundations::trimBlanks(t.CommandLine);
    t.CommandLine.assign(t.CommandLine.size(), '\0');
    t.CommandLine.clear();
    if (line.empty())
        refuse(client, "本游戏需从游戏大厅中启动！",
               "no command line: the lobby starts the client");
    if (line.size() > kMaxLaunchLine)
        throw LaunchError("longer than 64 KB");
    std::vector<std::string> pieces = readLaunchFields(client, line);
    // Without its lobby the client has nobody to play for: it ends here, before a refusal
    // below could wait on a message box that nobody answers.
    endWithoutLobby(client, t.g_bCustomHall ? protocol::HallCaption(client) : kDefaultHall);

    // Room type.
    client.matches.G_MatchType = matches::GetMatchType(client, client.matches.G_MatchID);
    matches::ShowMainFormByMatchType(client);

    // Lobby folders and the goods catalogue.
    if (pieces.size() < 3)
        throw fieldError(16, "missing, with the base folder");
    t.g_BaseDir = pieces[pieces.size() - 2];
    // The lobby's own folder: nothing is made outside it, so it must name one exactly.
    std::error_code ec;
    if (t.g_BaseDir.empty() || t.g_BaseDir.front() != '/' ||
        !std::filesystem::is_directory(t.g_BaseDir, ec) ||
        std::filesystem::canonical(t.g_BaseDir, ec) == "/")
        throw fieldError(17, "not an absolute path to an existing folder below the root");
    try {
        t.g_SiteNo = toInt16(pieces[pieces.size() - 3]);
    } catch (const LaunchError& e) {
        throw fieldError(16, e.what());
    }
    economy::InitGoodsPicPaths(client);
    if (!economy::GetAllGoods(client))
        refuse(client, "请检查Ossberg大厅配置文件！",
               "the goods catalogue " + client.economy.g_ItemInfoPath + " is missing or broken");

    // Goods window and the first system line.
    economy::LoadGoodsWindow(client);
    f.Sysmsg[0].Clear();
    f.Sysmsg[0].AddItem("正在连接服务器...");

    f.TimerBong.setEnabled(false);
    protocol::SetLinked(client);

    // Captions; the window becomes findable under its caption. A lobby window of the program's
    // own caption would be the program itself.
    if (t.g_bCustomHall && foundations::trimBlanks(protocol::HallCaption(client)) ==
                               foundations::trimBlanks(t.g_GameCaption))
        throw fieldError(13, "the same caption as the lobby's");
    if (t.g_bCustomHall) {
        f.Caption = t.g_GameCaption;
        protocol::ShortenTurns(client);
        t.g_bBossMode = true;
    } else {
        protocol::SetHallCaption(client, kDefaultHall);
    }
    client.svc.lobby.bindWindow(f.Caption);

    // The login frame.
    buildCheck(client);

    // Connect.
    protocol::ConnectByRoute(client);

    // The lobby comes forward; without it the program ends here.
    endWithoutLobby(client, protocol::HallCaption(client));
    protocol::RestoreHall(client);

    // Show the window (minimised) and lay out the play side.
    f.Show();
    f.AnNiu[0].Visible = true;
    f.Pic1.bringToFront(f.AnNiu[0]);
    LayoutPlayControls(client);
    economy::initJadeTask(client);

    cards::SetSeatFlag(client, 0, 0);
    client.table.g_bOtherExitCancel = false;

    // From here on the lobby's messages reach the main window.
    t.g_OldWndProc = client.svc.lobby.onMessage;
    t.g_bWndProcInstalled = true;
    client.svc.lobby.onMessage = [&client](int msg, long wParam, long lParam) {
        if (protocol::MainWndProc(client, msg, wParam, lParam))
            return;
        // As for any window, the system's restore command brings the minimised window back,
        // and its resize handling runs.
        if (msg == protocol::WM_SYSCOMMAND && wParam == protocol::SC_RESTORE)
            client.MainForm().setWindowState(ui::WindowState::Normal);
        if (client.table.g_OldWndProc)
            client.table.g_OldWndProc(msg, wParam, lParam);
    };
}

}  // namespace

void Form_Load(app::Client& client) {
    // One instance only; the lobby is not known yet, so it is left alone. Holding the lock,
    // this run is the only one under it: what killed runs under it left for the browser (a page
    // with the password) goes now.
    switch (client.svc.instanceLock.acquire()) {
        case platform::InstanceLock::Result::Acquired:
            client.svc.urls.removeLeftovers(client.svc.instanceLock);
            break;
        case platform::InstanceLock::Result::HeldElsewhere:
            refuse(client, "Ravolt已经运行！", "another client is already running");
        case platform::InstanceLock::Result::Unusable:
            client.runtime().endProgram(1, client.svc.instanceLock.problem());
    }
    try {
        startUp(client);
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (const LaunchError& e) {
        protocol::RestoreHall(client);
        client.runtime().endProgram(1, std::string("bad command line: ") + e.what());
    } catch (const std::exception& e) {
        // Any error during start-up: the lobby comes back (when its caption is known) and the
        // program ends; nothing is left half started.
        protocol::RestoreHall(client);
        client.runtime().endProgram(1, std::string("start-up failed: ") + e.what());
    }
}

}  // namespace table
