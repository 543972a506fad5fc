#include "lobby.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string_view>
#include <utility>

#include "pictures.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/props_plugin.h"
#include "platform/toolkit_runtime.h"

namespace lobby {

namespace {

// The system-command message and its restore and minimise codes, as the client posts them to the
// lobby window and as the restore and minimise commands feed them to onMessage.
constexpr int WM_SYSCOMMAND = 274;
constexpr long SC_RESTORE = 0xF120;
constexpr long SC_MINIMIZE = 0xF020;

// Accepts only plain decimal digits, with no sign or spaces. At most 6 digits keeps v within
// 999999, so the long cannot overflow before the range check. For example, "0080" gives 80, "-1"
// fails at '-', and "65536" for a 1-65535 option fails the range check.
bool toInt(const std::string& text, int lowest, int highest, int& out) {
    if (text.empty() || text.size() > 6)
        return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v < lowest || v > highest)
        return false;
    out = static_cast<int>(v);
    return true;
}

// Makes one level only, so the parent must already exist. An existing folder counts as success. An
// existing file of that name is an error.
bool makeFolder(const std::string& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        error = path + " is not a folder";
        return false;
    }
    // EEXIST is tolerated because the folder may appear between the stat and the mkdir.
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

// The wait time is printed in whole seconds from kRoomWaitMs. The command list from commandsHelp
// is appended, so the two texts cannot drift apart.
std::string usage() {
    return "usage: ravolt-lobby [--client PATH] [--account A] [--server HOST]\n"
           "                    [--port N] [--location TEXT] [--proxy-type 0|5] [--proxy-host H]\n"
           "                    [--proxy-port N] [--proxy-user U] [--site N]\n"
           "                    [--base DIR] [--caption TEXT] [--game-caption TEXT]\n"
           "                    [--sounds DIR] [--pictures DIR] [--picture-port N]\n"
           "                    [--props FILE|sample] [--check]\n"
           "The stand-in lobby: opens the lobby window, prepares the base folder (a temporary\n"
           "one, removed at the end, unless --base names one), starts the client that --client\n"
           "names with its command line and ends with the client, with the client's exit\n"
           "status. Without --client it starts no client, says so, and runs until quit.\n"
           "--check only checks the options and what they name (the client, the folders, the\n"
           "props plug-in) and that no other lobby has a window with the caption in the window\n"
           "folder (RAVOLT_WINDOW_DIR): status 0 when all is good, 1 when the caption is taken,\n"
           "else 2 with the reason (a window folder that cannot be used included). No program\n"
           "is started and nothing is made; the props plug-in is loaded to check it, as the\n"
           "client loads it, so its start-up code runs. A lobby started without --check makes\n"
           "the same checks, with the same statuses, before it makes or starts anything.\n"
           "The base folder gets the sounds made at build time (--sounds names another folder\n"
           "holding a \"common\" folder; \"\" for none), and the client the game folder <base>/"
           "ravolt\nbeside them as its program folder, unless RAVOLT_HOME names one; the quick "
           "phrases\n"
           "and the rules (chat.ini, rule.ini) go into that program folder.\n"
           "The goods pictures made at build time (--pictures names another folder of\n"
           "<number>.gif; \"\" for none) are served on 127.0.0.1 (--picture-port, default any\n"
           "free port), and the site's catalogue downloads its pictures from there.\n"
           "--props puts a props plug-in library (\"sample\": the sample the build makes) into\n"
           "the client's plugin/tools/ and lets the client load it.\n"
           "The numbers are whole numbers: --port 1-65535 (default 4000), --proxy-type 0-32767\n"
           "(default 0), --proxy-port 0-65535 (default 0), --site 0-32767 (default 5),\n"
           "--picture-port 0-65535 (default 0: any free port).\n"
           "The player's password comes from the environment variable RAVOLT_PASSWORD (default\n"
           "\"secret\"), and the proxy's from RAVOLT_PROXY_PASSWORD, never from the arguments,\n"
           "which every user can read.\n"
           "A post the client's window cannot take yet (its queue full) waits until it can, " +
           std::to_string(kRoomWaitMs / 1000) +
           " s\nat most, and the lines typed after it wait with it.\n" + commandsHelp();
}

std::string commandsHelp() {
    return "Commands (type one and Enter): 22 connect, 771 login, 1024 leave, 1125 busy query\n"
           "(posted to the client window); post <msg> [<wParam> <lParam>]; restore; minimise;\n"
           "help; quit (stops the client too).\n";
}

// Only variables that are set change their fields. An unset variable leaves the field as it was.
void takePassword(Options& o) {
    const std::pair<const char*, std::string*> secrets[] = {{kPasswordVariable, &o.password},
                                                            {kProxyPasswordVariable, &o.proxyPass}};
    for (auto [variable, field] : secrets)
        if (char* value = std::getenv(variable)) {
            *field = value;
            // The value is first copied into the field. The environment's own copy is then zeroed
            // in place and the variable removed, so the secret no longer sits in this process's
            // environment and programs started later do not inherit it.
            std::memset(value, 0, std::strlen(value));
            ::unsetenv(variable);
        }
}

// Returns nullopt with an empty error for --help or -h, so the caller can tell a request for help
// from a failure. Options may repeat, and the last value wins.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            error.clear();
            return std::nullopt;
        }
        if (name == "--check") {
            o.checkOnly = true;
            continue;
        }
        // --password and --proxy-pass are listed so that they get their own refusal below instead
        // of "unknown option".
        static const char* const kOptions[] = {
            "--client",     "--account",    "--password",     "--server",     "--port",
            "--location",   "--proxy-type", "--proxy-host",   "--proxy-port", "--proxy-user",
            "--proxy-pass", "--site",       "--base",         "--caption",    "--game-caption",
            "--sounds",     "--pictures",   "--picture-port", "--props"};
        if (std::find(std::begin(kOptions), std::end(kOptions), name) == std::end(kOptions)) {
            error = "unknown option " + name;
            return std::nullopt;
        }
        // Every listed option takes the next argument as its value, even one starting with "--".
        // For example, "--client --check" sets the client to "--check".
        if (i + 1 >= args.size()) {
            error = "missing value for " + name;
            return std::nullopt;
        }
        const std::string& v = args[++i];
        auto number = [&](int lo, int hi, int& out) {
            if (toInt(v, lo, hi, out))
                return true;
            error = "bad number for " + name + ": " + v + ": it takes a whole number from " +
                    std::to_string(lo) + " to " + std::to_string(hi);
            return false;
        };
        if (name == "--client") {
            o.client = v;
        } else if (name == "--account") {
            o.account = v;
        } else if (name == "--password") {
            error = "--password would show the password to every user: set RAVOLT_PASSWORD";
            return std::nullopt;
        } else if (name == "--server") {
            o.server = v;
        } else if (name == "--port") {
            if (!number(1, 65535, o.port))
                return std::nullopt;
        } else if (name == "--location") {
            o.location = v;
        } else if (name == "--proxy-type") {
            if (!number(0, 32767, o.proxyType))
                return std::nullopt;
        } else if (name == "--proxy-host") {
            o.proxyHost = v;
        } else if (name == "--proxy-port") {
            if (!number(0, 65535, o.proxyPort))
                return std::nullopt;
        } else if (name == "--proxy-user") {
            o.proxyUser = v;
        } else if (name == "--proxy-pass") {
            error = "--proxy-pass would show the password to every user: set " +
                    std::string(kProxyPasswordVariable);
            return std::nullopt;
        } else if (name == "--site") {
            if (!number(0, 32767, o.site))
                return std::nullopt;
        } else if (name == "--base") {
            o.base = v;
        } else if (name == "--caption") {
            o.caption = v;
        } else if (name == "--game-caption") {
            o.gameCaption = v;
        } else if (name == "--sounds") {
            o.sounds = v;
        } else if (name == "--pictures") {
            o.pictures = v;
        } else if (name == "--props") {
            o.props = v;
        } else if (name == "--picture-port") {
            if (!number(0, 65535, o.picturePort))
                return std::nullopt;
        }
    }
    // A "$" inside a field would shift every field after it.
    for (const std::string* f : {&o.account, &o.password, &o.server, &o.location, &o.proxyHost,
                                 &o.proxyUser, &o.proxyPass, &o.base, &o.caption, &o.gameCaption})
        if (f->find('$') != std::string::npos) {
            // Only the text fields that buildLine copies are checked. The numbers can only be
            // digits after toInt, and props only adds a 0 or 1 to the line.
            error = "a field may not hold \"$\"";
            return std::nullopt;
        }
    return o;
}

std::string noServerLine(const std::string& server, int port) {
    return "no server answered at " + server + ":" + std::to_string(port) +
           " (the game server's address: --server and --port)";
}

std::string notLetInLine(const std::string& server, int port) {
    return "the game server at " + server + ":" + std::to_string(port) +
           " took the connection but not the login (the client's line \"ravolt: ...\" says why)";
}

std::string lostLine(const std::string& server, int port) {
    return "the connection to the game server at " + server + ":" + std::to_string(port) +
           " was lost and not made again: type 22 and Enter to connect again, quit to end";
}

namespace {

// What `path` is, for the option that names it: "" when it is `wanted` (S_IFDIR, S_IFREG),
// else why not.
std::string notA(const std::string& path, mode_t wanted) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    if ((st.st_mode & S_IFMT) != wanted)
        return wanted == S_IFDIR ? "not a folder" : "not a file";
    return "";
}

// Whether the library loads and has the plug-in's factory, as the client loads it: what the
// client does with it, short of creating the object.
std::string notAPlugin(const std::string& path) {
    // O_NONBLOCK keeps the open from hanging on a FIFO standing at the path. The descriptor is
    // closed whatever propsLibraryProblem finds, and its empty answer means the library passed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::strerror(errno);
    std::string why = platform::propsLibraryProblem(fd);
    ::close(fd);
    return why;
}

}  // namespace

// The checks run in order, and the first failure sets error and returns false. Checks that were
// not reached say nothing.
bool checkOptions(const Options& o, std::string& error) {
    auto refuse = [&](const char* option, const std::string& value, const std::string& why) {
        error = std::string(option) + " " + value + ": " + why;
        return false;
    };
    if (!o.client.empty()) {
        if (std::string why = notA(o.client, S_IFREG); !why.empty())
            return refuse("--client", o.client, why);
        // access tests execute permission for the real user. A regular file without the x bit is
        // refused here, before any display check.
        if (::access(o.client.c_str(), X_OK) != 0)
            return refuse("--client", o.client, std::strerror(errno));
        // The client opens a window: on a display that does not answer, its window toolkit
        // would abort it.
        if (const std::string why = platform::xDisplayProblem(); !why.empty()) {
            error = why + ": the client opens a window; run it on a desktop or under xvfb-run";
            return false;
        }
    }
    if (!o.base.empty()) {
        // The lobby makes the base folder itself, but not the folders above it.
        struct stat st {};
        if (::stat(o.base.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return refuse("--base", o.base, "not a folder");
        } else {
            // For a missing base, only the folder directly above it must exist. For example,
            // "out/run/" normalises to "<cwd>/out/run/", whose file name is empty, so the path
            // drops to "<cwd>/out/run" and "<cwd>/out" is the folder checked.
            std::filesystem::path path = std::filesystem::absolute(o.base).lexically_normal();
            if (!path.has_filename())  // "dir/"
                path = path.parent_path();
            const std::string parent = path.parent_path().string();
            if (std::string why = notA(parent, S_IFDIR); !why.empty())
                return refuse("--base", o.base, parent + ": " + why);
        }
    }
    // The sounds folder itself is not checked apart from its "common" subfolder. A missing parent
    // shows up as the subfolder's stat error.
    if (!o.sounds.empty())
        if (std::string why = notA(platform::joinPath(o.sounds, "common"), S_IFDIR); !why.empty())
            return refuse("--sounds", o.sounds, "no \"common\" folder in it: " + why);
    if (!o.pictures.empty())
        if (std::string why = notA(o.pictures, S_IFDIR); !why.empty())
            return refuse("--pictures", o.pictures, why);
    if (!o.props.empty()) {
        std::string why = notA(o.props, S_IFREG);
        if (why.empty())
            why = notAPlugin(o.props);
        if (!why.empty())
            return refuse("--props", o.props, why);
    }
    return true;
}

// True when no window with the caption exists yet. Otherwise error gets captionTaken's text,
// naming the window folder the caller passes.
bool captionFree(platform::LobbyLink& link, const std::string& caption, const std::string& folder,
                 std::string& error) {
    if (!link.windowExists(caption))
        return true;
    error = captionTaken(caption, folder);
    return false;
}

std::string captionTaken(const std::string& caption, const std::string& folder) {
    // The client's single-instance lock is in the window folder too: another caption would
    // not do, another folder does.
    return "another lobby (another run?) has its window \"" + caption +
           "\" open in the window folder " + folder +
           ": end that run, or set RAVOLT_WINDOW_DIR to another folder";
}

namespace {

// Each of the 17 fields is followed by "$", the last one too, so the line always ends in "$". With
// the default caption, the flag is "0" and both caption fields are empty. For example, account
// "a", server "h" and port 4000 start the line "a$<password>$h$4000$".
std::string buildLine(const Options& o, const std::string& password, const std::string& proxyPass) {
    const bool custom = o.caption != kDefaultCaption;
    std::vector<std::string> fields = {
        o.account,
        password,
        o.server,
        std::to_string(o.port),
        o.location,
        std::to_string(o.proxyType),
        o.proxyHost,
        std::to_string(o.proxyPort),
        o.proxyUser,
        proxyPass,
        custom ? "1" : "0",
        custom ? o.caption : "",
        custom ? o.gameCaption : "",
        o.props.empty() ? "0" : "1",
        "0",
        std::to_string(o.site),
        o.base,
    };
    std::string line;
    for (const auto& f : fields) line += f + "$";
    return line;
}

}  // namespace

std::string commandLine(const Options& o) {
    return buildLine(o, o.password, o.proxyPass);
}

std::string maskedCommandLine(const Options& o) {
    // The stars keep each password's length, so a printed line still has the client's field
    // layout, without the secrets.
    return buildLine(o, std::string(o.password.size(), '*'), std::string(o.proxyPass.size(), '*'));
}

std::string clientCaption(const Options& o) {
    // With a custom lobby caption the client's window is looked for under the game caption,
    // otherwise under kClientCaption. sendHeld posts to this caption.
    return o.caption != kDefaultCaption ? o.gameCaption : kClientCaption;
}

// The price attribute is named after the site, e.g. site 5 gives "price5". A picture port of 0
// puts 8080 into the download address. The item count n and the i1..iN numbering both come from
// the same siteGoods() list.
std::string catalogueXml(int site, int picturePort) {
    const std::string p = "price" + std::to_string(site);
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
      << "<iteminfo>\n"
      << "  <download res=\"http://127.0.0.1:" << (picturePort > 0 ? picturePort : 8080)
      << "/res/\"/>\n"
      << "  <quality n=\"3\">\n"
      << "    <q1 id=\"1\" color=\"16777215\" des=\"普通\"/>\n"
      << "    <q2 id=\"2\" color=\"65280\" des=\"精良\"/>\n"
      << "    <q3 id=\"3\" color=\"16711935\" des=\"稀有\"/>\n"
      << "  </quality>\n"
      << "  <item n=\"" << siteGoods().size() << "\">\n";
    int k = 0;
    for (const GoodsItem& g : siteGoods())
        x << "    <i" << ++k << " id=\"" << g.id << "\" na=\"" << g.na << "\" des=\"" << g.des
          << "\" un=\"" << g.un << "\" sid1=\"" << g.sid1 << "\" sid2=\"" << g.sid1 << "\" qlt=\""
          << g.qlt << "\" exchange=\"" << g.exchange << "\" " << p << "=\"" << g.price << "\"/>\n";
    x << "  </item>\n"
      << "</iteminfo>\n";
    return x.str();
}

std::vector<std::string> chatPhrases() {
    return {"大家好，幸会幸会！",     "快出牌吧，时间不等人。", "这手牌打得漂亮！",
            "搭档，配合得不错！",     "别着急，慢慢来。",       "今天手气真好。",
            "失误了，见谅见谅。",     "网络有点卡，请稍等。",   "再来一局吧！",
            "有事先走了，下次再玩。", "谢谢，承让了。",         "加油，还有机会！"};
}

std::string chatIni() {
    const std::vector<std::string> phrases = chatPhrases();
    std::string ini = "[Phrase1]\r\nnum=" + std::to_string(phrases.size()) + "\r\n";
    for (std::size_t i = 0; i < phrases.size(); ++i)
        ini += std::to_string(i + 1) + "=" + phrases[i] + "\r\n";
    return ini;
}

std::string gameFolder(const Options& o) {
    return platform::joinPath(o.base, kGameFolder);
}

std::string programFolder(const Options& o) {
    // An empty RAVOLT_HOME counts as unset, so the game folder under the base is used.
    if (const char* home = std::getenv("RAVOLT_HOME"); home != nullptr && *home != '\0')
        return home;
    return gameFolder(o);
}

// Each line, the last one included, is ended with CRLF.
std::string rulesText() {
    static const char* const lines[] = {
        "一、牌与座位",
        "两副牌共一百零八张（含四张王），四人对坐，对家为一伙。每人二十五张，余下八张作底牌。",
        "二、级牌与主牌",
        "两家各从2打起，本局所打的级数就是级牌。发牌时亮出一张级牌即叫主，亮出一对可以反主，"
        "一对王可反成无主。大王、小王、级牌和主花色的牌都是主牌，大小依次为：大王、小王、"
        "主花色级牌、副花色级牌、主花色A、K……其余三门为副牌。",
        "三、庄家与底牌",
        "庄家拿起八张底牌，再扣下八张。",
        "四、出牌",
        "上一轮最大者先出。可出单张、对子、拖拉机（同一门里相连的两对或多对）或甩牌（同一门里"
        "别人都管不住的几样一起出）。跟牌须出同样张数，有同门的必须出同门，有对子的须先出对子。"
        "甩牌有一样被人管住即算失败，只能出被管住的那样中最小的。手中没有该门时可垫牌或用主牌毙。",
        "五、计分",
        "每副牌中5为五分，10和K为十分，两副共二百分。闲家所得的分为本局得分。末轮由闲家最大时，"
        "底牌中的分按末轮牌型翻倍（单张两倍，对子四倍，拖拉机每对四倍）计给闲家。",
        "六、升级",
        "闲家得分为零，庄家升三级；四十分以下升两级；四十至七十五分升一级。闲家得八十分以上"
        "由闲家坐庄，此后每多四十分闲家再升一级。",
        "七、其他",
        "出牌时间到时系统自动代出。中途退出会被扣分，请打完一局再离开。",
    };
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

namespace {

// The mode a library gets: the player's to change, everyone's to read and load.
constexpr mode_t kLibraryMode = 0755;

}  // namespace

bool installProps(const std::string& library, const std::string& folder, std::string& error) {
    const std::string tools = platform::joinPath(folder, "plugin/tools");
    const std::string cannot = "cannot put the props plug-in " + library + " into " + tools + ": ";
    // The client's program folder is checked and made as the client does it, and so is the
    // plug-in's folder in it: nothing is written where another user could lead it.
    for (const std::string& at : {folder, tools})
        if (const std::string why = platform::programFolderProblem(at, true); !why.empty()) {
            error = cannot + "the folder " + at + " " + why;
            return false;
        }
    // No size limit is set, so a library of any size is read whole into memory before anything is
    // written.
    const auto bytes = platform::readFile(library, platform::FileOrigin::Installed,
                                          std::numeric_limits<std::size_t>::max());
    if (!bytes) {
        error = cannot + library + " cannot be read";
        return false;
    }
    // A new file takes the name: a link standing there goes, what it pointed to stays as it was.
    const std::string path = platform::joinPath(tools, platform::kPropsLibrary);
    // What installs killed while they wrote left goes; another install's file being written stays.
    platform::removeUnfinished(path);
    if (!platform::writeFile(path, bytes->data(), bytes->size(), kLibraryMode)) {
        error = cannot + path + " cannot be written: " + std::strerror(errno);
        return false;
    }
    return true;
}

// The caller must have set o.base, which is made here one level deep. The base comes first because
// makeFolder does not make parents for the site and res folders. The steps stop at the first
// failure, and what was written before it stays.
bool prepareBaseFolder(const Options& o, std::string& error) {
    if (o.base.empty()) {
        error = "no base folder";
        return false;
    }
    std::string site = platform::joinPath(o.base, "site" + std::to_string(o.site));
    if (!makeFolder(o.base, error) || !makeFolder(site, error) ||
        !makeFolder(platform::joinPath(o.base, "res"), error))
        return false;
    // The quick phrases and the rules go where the client reads them. A folder RAVOLT_HOME
    // names is checked and made as the client does it: nothing is written where another user
    // could lead it.
    const std::string home = programFolder(o);
    // The game folder sits directly under the base, which already exists, so one makeFolder is
    // enough. Only a folder RAVOLT_HOME names goes through the client's own check.
    if (home == gameFolder(o)) {
        if (!makeFolder(home, error))
            return false;
    } else if (const std::string why = platform::programFolderProblem(home, true); !why.empty()) {
        error = "the program folder " + home + " (RAVOLT_HOME) " + why;
        return false;
    }
    // All three files are turned into GBK before being written. The catalogue goes into the
    // site<N> folder, and the phrases and rules go into the program folder.
    std::string gbk = platform::toGbk(catalogueXml(o.site, o.picturePort));
    std::string path = platform::joinPath(site, "iteminfo.xml");
    if (!platform::writeFile(path, gbk.data(), gbk.size())) {
        error = "cannot write " + path;
        return false;
    }
    gbk = platform::toGbk(chatIni());
    path = platform::joinPath(home, "chat.ini");
    if (!platform::writeFile(path, gbk.data(), gbk.size())) {
        error = "cannot write " + path;
        return false;
    }
    const std::string rules = platform::toGbk(rulesText());
    const std::string rulesPath = platform::joinPath(home, "rule.ini");
    if (!platform::writeFile(rulesPath, rules.data(), rules.size())) {
        error = "cannot write " + rulesPath;
        return false;
    }
    return true;
}

// An empty name tells callers to print the number alone.
std::string messageName(int msg) {
    switch (msg) {
        case 22:
            return "WM_HALL_CONNECT";
        case 771:
            return "WM_HALL_LOGIN";
        case 1024:
            return "WM_HALL_LEAVE";
        case 1125:
            return "WM_HALL_BUSY";
        case 1126:
            return "WM_HALL_LOGGING";
        case 1127:
            return "WM_HALL_DEAL";
        case WM_SYSCOMMAND:
            return "WM_SYSCOMMAND";
        default:
            return "";
    }
}

Lobby::Lobby(platform::LobbyLink& link, const Options& options, std::ostream& out)
    : link_(link), options_(options), out_(out) {}

bool Lobby::open() {
    if (!link_.bindWindow(options_.caption)) {
        out_ << "cannot open the lobby window \"" << options_.caption << "\"" << std::endl;
        return false;
    }
    // The handler replaces any earlier one on the link. Only messages arriving through the link
    // reach it. The typed restore command calls onMessage directly and so never counts as a client
    // restore.
    link_.onMessage = [this](int msg, long w, long l) {
        onMessage(msg, w, l);
        // The client restores the lobby as it starts, and again when it goes back to it:
        // after leaving the table (its window minimised) or on its way out.
        if (msg == WM_SYSCOMMAND && w == SC_RESTORE && ++clientRestores_ > 1 &&
            !options_.client.empty()) {
            // For example, with the messages 22 and then a restore, letIn_ and loginBefore_ are
            // false, so no server answered. With 22, 771, 22 and a restore, loginBefore_ is true,
            // so the server refused the login. With 22, 771, 771, 22 and a restore, letIn_ is
            // true, so the connection was lost. A last message other than 22 means the client
            // simply returned.
            out_ << (lastLinkMessage_ != 22 ? std::string(kBackAtTheLobby)
                     : letIn_               ? lostLine(options_.server, options_.port)
                     : loginBefore_         ? notLetInLine(options_.server, options_.port)
                                            : noServerLine(options_.server, options_.port))
                 << std::endl;
            letIn_ = false;  // back at the lobby: a connect from now on is a new start
        }
    };
    out_ << "lobby window \"" << options_.caption << "\" open" << std::endl;
    return true;
}

void Lobby::onMessage(int msg, long wParam, long lParam) {
    // The client posts its connect before it connects, its login once connected (as the login
    // goes out) and once logged in, and its connect again when the login fails: a login
    // right before that connect went out to a server that answered the connection. A login
    // right after a login is the server letting the client in; a connect after that is the
    // client making its lost connection again (a reconnection is let in without a message).
    if (msg == 22 || msg == 771) {
        // loginBefore_ holds for just one message: a connect right after a login sets it, and the
        // next 22 or 771 clears it again. letIn_ only goes from false to true here, and is reset
        // only by the handler in open.
        loginBefore_ = msg == 22 && lastLinkMessage_ == 771;
        letIn_ = letIn_ || (msg == 771 && lastLinkMessage_ == 771);
        lastLinkMessage_ = msg;
    }
    out_ << "received " << msg << " " << wParam << " " << lParam;
    std::string name = messageName(msg);
    if (!name.empty())
        out_ << " " << name;
    // Restore and minimise codes update minimised_ and their counters whether they came from the
    // client or from a typed command.
    if (msg == WM_SYSCOMMAND && wParam == SC_RESTORE) {
        minimised_ = false;
        ++restores_;
        out_ << " -> lobby restored";
    } else if (msg == WM_SYSCOMMAND && wParam == SC_MINIMIZE) {
        minimised_ = true;
        ++minimises_;
        out_ << " -> lobby minimised";
    }
    out_ << std::endl;
}

void Lobby::say(const std::string& what, const Message& m, const std::string& after) {
    out_ << what << m.msg << " " << m.wParam << " " << m.lParam;
    if (const std::string name = messageName(m.msg); !name.empty())
        out_ << " " << name;
    out_ << after << std::endl;
}

void Lobby::post(const Message& m) {
    // The message is kept in held_, because a post that finds the queue full is retried from there
    // when room comes.
    held_ = m;
    sendHeld();
}

void Lobby::sendHeld() {
    const std::string to = clientCaption(options_);
    int error = 0;
    using Posting = platform::LobbyLink::Posting;
    const Posting posting = link_.tryPost(to, held_.msg, held_.wParam, held_.lParam, error);
    // After a timeout, stuck_ stays set while the queue stays full, so further posts are refused
    // at once instead of waiting again. The next post that is not refused for a full queue clears
    // stuck_. For example, the sequence Full, then timeout, then Full reports stuck straight away,
    // while a later Posted clears the flag.
    waiting_ = posting == Posting::Full && !stuck_;
    stuck_ = stuck_ && posting == Posting::Full;
    if (waiting_)
        link_.whenRoom(to, kRoomWaitMs, [this](bool room) { onRoom(room); });
    else if (posting == Posting::Full)
        sayStuck();
    else if (posting == Posting::Posted)
        say("posted ", held_);
    else if (posting == Posting::NoWindow)
        say("no window \"" + to + "\" for ", held_);
    else
        say("cannot post ", held_, " to the window \"" + to + "\": " + std::strerror(error));
}

void Lobby::sayStuck() {
    say("the window \"" + clientCaption(options_) + "\" took no message for " +
            std::to_string(kRoomWaitMs / 1000) + " s: not posted: ",
        held_);
}

void Lobby::onRoom(bool room) {
    if (room) {
        // A retry may find the queue full again and wait once more, since stuck_ is still clear.
        sendHeld();
    } else {
        waiting_ = false;
        stuck_ = true;
        sayStuck();
    }
    // The typed lines that were held back run now. onWaitOver is called only when none of them was
    // quit and no new wait started. After a quit, onQuit has already been called instead.
    if (takeLines() && !waiting_ && onWaitOver)
        onWaitOver();
}

bool Lobby::command(const std::string& line) {
    // The line queues behind any lines already held back, so lines keep their order. The result is
    // false once any line taken in this pass was quit.
    lines_.push_back(line);
    return takeLines();
}

// partial_ carries an unfinished line across calls. A line without its '\n' waits for more input
// or for inputEnded.
void Lobby::input(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t nl = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, nl);
        // Of a line too long to be a command, no more than its first kLongestLine + 1 bytes.
        const std::size_t room = kLongestLine + 1 - std::min(partial_.size(), kLongestLine + 1);
        partial_.append(piece.substr(0, room));
        tooLong_ = tooLong_ || partial_.size() > kLongestLine;
        if (nl == std::string_view::npos)
            break;
        endLine();
        bytes.remove_prefix(nl + 1);
    }
    takeLines();
}

void Lobby::endLine() {
    // A long line is reported and dropped whole, and the next line starts empty.
    if (tooLong_) {
        out_ << "a line of more than " << kLongestLine << " bytes is not taken" << std::endl;
        partial_.clear();
        tooLong_ = false;
        return;
    }
    lines_.push_back(std::exchange(partial_, {}));
}

void Lobby::inputEnded() {
    // A last line without a newline is still taken, but an empty one is not queued.
    if (!partial_.empty())
        endLine();
    takeLines();
}

bool Lobby::takeLines() {
    bool goOn = true;
    // While a post waits for room, lines stay queued unread, so the lines typed after it wait with
    // it.
    while (!waiting_ && !lines_.empty()) {
        const std::string line = std::move(lines_.front());
        lines_.pop_front();
        if (!take(line)) {
            goOn = false;
            if (onQuit)
                onQuit();
        }
    }
    return goOn;
}

bool Lobby::take(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    // A blank line, or one of spaces only, does nothing. Words after a command's own are ignored.
    // Reading by words also drops a trailing '\r'.
    if (!(in >> word))
        return true;
    if (word == "quit")
        return false;
    if (word == "help") {
        out_ << commandsHelp() << std::flush;
        return true;
    }
    if (word == "restore" || word == "minimise") {
        // Handled locally as if the message had arrived: nothing is posted to the client.
        onMessage(WM_SYSCOMMAND, word == "restore" ? SC_RESTORE : SC_MINIMIZE, 0);
        return true;
    }
    Message m;
    if (word == "post") {
        if (!(in >> m.msg)) {
            out_ << "post needs a message number" << std::endl;
            return true;
        }
        in >> m.wParam >> m.lParam;
    } else if (word == "22" || word == "771" || word == "1024" || word == "1125") {
        // Only these four numbers are taken as bare commands. Any other number needs "post".
        m.msg = std::atoi(word.c_str());
    } else {
        out_ << "unknown command: " << word << " (try help)" << std::endl;
        return true;
    }
    post(m);
    return true;
}

}  // namespace lobby
