// The stand-in lobby: it owns the lobby window, prepares the base folder the client reads its
// goods catalogue from, starts the client with its 17-field command line, prints every window
// message it receives, answers restore and minimise, and posts the lobby's requests on demand.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace lobby {

inline constexpr const char* kDefaultCaption = "Ossberg山庄";
inline constexpr const char* kClientCaption = "Ravolt";
// The line printed when no --client names a client to start.
inline constexpr const char* kNoClient =
    "no client started (--client PATH names one to start); the lobby runs until quit";
// The line printed when the client, left the table, brings the lobby back.
inline constexpr const char* kBackAtTheLobby =
    "the client is back at the lobby (its table left, its window minimised): type 22 and "
    "Enter to sit down again, quit to end";
// The line printed instead when the client went back to the lobby because its connection to
// the game server did not come up (it posted its connect and no login after it).
std::string noServerLine(const std::string& server, int port);
// The line printed instead when the connection came up and the login went out, but the client
// went back to the lobby without being let in (it posted its connect, its login, then its
// connect again): the server refused the login, could not start the game or did not answer.
std::string notLetInLine(const std::string& server, int port);
// The line printed instead when the client had been let in and then went back to the lobby while
// its connection was down (it posted its connect again, to make the connection anew, and no
// login after it): the connection was lost and not made again.
std::string lostLine(const std::string& server, int port);

struct Options {
    std::string client;  // the client executable; empty: do not start one
    std::string account = "player1";
    std::string password = "secret";
    std::string server = "127.0.0.1";
    int port = 4000;
    std::string location = "北京";
    int proxyType = 0;  // 0 direct, 5 SOCKS5
    std::string proxyHost;
    int proxyPort = 0;
    std::string proxyUser;
    std::string proxyPass;
    int site = 5;
    std::string base;                          // the base folder; empty: a fresh one under /tmp
    std::string caption = kDefaultCaption;     // the lobby window's caption
    std::string gameCaption = kClientCaption;  // the client window's caption with a custom lobby
    // The folder holding the "common" sound folder to copy into the base folder; empty: none.
    std::string sounds;
    // The goods pictures (<number>.gif) the lobby's picture server hands out; empty: no
    // server. Its port on 127.0.0.1, 0 for any free one; the catalogue names the port.
    std::string pictures;
    int picturePort = 0;
    // A props plug-in library to put into the client's plugin/tools/ ("sample": the one the
    // build makes); the command line then enables props (field 14). Empty: none.
    std::string props;
    // --check: the options are only checked; nothing is started or made.
    bool checkOnly = false;
};

// The game's folder in the base folder: the client's program folder, beside "common".
inline constexpr const char* kGameFolder = "ravolt";
std::string gameFolder(const Options& o);
// The client's program folder: the one RAVOLT_HOME names, else the game folder.
std::string programFolder(const Options& o);

// The player's password and the proxy's come from the environment variables RAVOLT_PASSWORD
// and RAVOLT_PROXY_PASSWORD, never from the arguments, which every user can read for as long
// as the lobby runs. Takes each into the options, overwrites the variable's text and removes
// it, so the client does not inherit it.
inline constexpr const char* kPasswordVariable = "RAVOLT_PASSWORD";
inline constexpr const char* kProxyPasswordVariable = "RAVOLT_PROXY_PASSWORD";
void takePassword(Options& o);

// Reads the program's options; nullopt with `error` set on a bad or unknown option.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
// Checks what the options name, before anything is made or started: the client is a program
// this user may start (and the X display it would open answers), the base folder is a folder or can
// be made in an existing one, the sounds' folder holds a "common" folder, the pictures' folder is a
// folder and the props plug-in is a library with the plug-in's factory. False with `error` naming
// the option.
bool checkOptions(const Options& o, std::string& error);
// Whether the lobby window's caption is free in the window folder `link` uses: false with
// `error` saying which variable chooses another folder when a live window holds it.
bool captionFree(platform::LobbyLink& link, const std::string& caption, const std::string& folder,
                 std::string& error);
// The refusal when a live window holds `caption` in the window folder `folder`.
std::string captionTaken(const std::string& caption, const std::string& folder);
std::string usage();
// The operator's commands on standard input, one line each.
std::string commandsHelp();

// The client's command line: 17 fields, each ended by "$". A caption other than the default
// makes it a custom lobby (field 11 = 1) naming both windows.
std::string commandLine(const Options& o);
// The same with both passwords (the player's and the proxy's) masked, for printing.
std::string maskedCommandLine(const Options& o);
// The window the lobby's requests go to.
std::string clientCaption(const Options& o);

// A small catalogue of the site's goods (UTF-8 text declaring GB2312; written as GBK), whose
// pictures download from the picture server at `picturePort` (8080 when 0).
std::string catalogueXml(int site, int picturePort = 0);
// The quick phrases of the game folder's chat.ini (UTF-8 text; written as GBK): section
// "Phrase1", the count under "num" and phrase k under "k". The first kVoicedPhrases have voices.
std::vector<std::string> chatPhrases();
std::string chatIni();
// The rules of the game as the client's rules window shows them (UTF-8 text with CR LF line
// breaks; written as GBK into the game folder's rule.ini).
std::string rulesText();
// Creates <base>/site<N>/iteminfo.xml and <base>/res/, and puts chat.ini and rule.ini into the
// client's program folder: the game folder, made here, or the one RAVOLT_HOME names, checked
// and made as the client does it; false with `error` set on failure.
bool prepareBaseFolder(const Options& o, std::string& error);

// Copies the library into <folder>/plugin/tools/props.so with the mode a library gets (0755,
// whatever was there), first removing what an install killed while it wrote left there; false
// with `error` set, the system's reason included, on failure.
bool installProps(const std::string& library, const std::string& folder, std::string& error);

// The name of a lobby window message ("WM_HALL_CONNECT" ...), or "" for other numbers.
std::string messageName(int msg);

// How long a post waits for room in the client window's queue: a client on a busy machine
// takes its messages late; one that took none for this long is stuck.
inline constexpr int kRoomWaitMs = 30000;
// The longest line of the operator's taken, in bytes; a longer one is refused, and no more of
// it than this is ever held.
inline constexpr std::size_t kLongestLine = 1024;

class Lobby {
  public:
    Lobby(platform::LobbyLink& link, const Options& options, std::ostream& out);
    Lobby(const Lobby&) = delete;

    // Makes the lobby window findable under its caption.
    bool open();
    // One line of the operator: "22", "771", "1024", "1125" (posted to the client window),
    // "post <msg> [<wParam> <lParam>]", "restore", "minimise", "help" or "quit".
    // False when it is "quit", taken now. A post the client window cannot take yet (its queue
    // full) waits for room, the event loop going on meanwhile, for kRoomWaitMs at most (none
    // while the window is stuck: it took nothing for a whole wait and since); the lines given
    // meanwhile wait with it, and are taken in order once it is done.
    bool command(const std::string& line);
    // The operator's input as it is read: each whole line is taken as `command` takes it, and
    // `onQuit` called at "quit".
    void input(std::string_view bytes);
    // The input ended: a last line without its end is taken too.
    void inputEnded();
    std::function<void()> onQuit;
    // A post waits for room in the client window's queue. The reader of the input reads none
    // meanwhile: the lines held then are at most what it read last, and the rest waits where it
    // comes from.
    bool waiting() const { return waiting_; }
    // Called when a post that waited is done and the lines held with it are taken, none waiting
    // again: the input can be read again.
    std::function<void()> onWaitOver;

    bool minimised() const { return minimised_; }
    int restores() const { return restores_; }
    int minimises() const { return minimises_; }

  private:
    struct Message {
        int msg = 0;
        long wParam = 0, lParam = 0;
    };
    void onMessage(int msg, long wParam, long lParam);
    // Takes the lines given, in order, until one waits; false when one was "quit".
    bool takeLines();
    // The line typed so far is ended: held to be taken, or refused when too long.
    void endLine();
    bool take(const std::string& line);
    void post(const Message& m);
    // Tries the post that waits; still full, it waits again, unless the window is stuck.
    void sendHeld();
    void onRoom(bool room);
    void sayStuck();
    // Says how a post went: "<what> 274 61728 0 WM_SYSCOMMAND<after>".
    void say(const std::string& what, const Message& m, const std::string& after = "");

    platform::LobbyLink& link_;
    Options options_;
    std::ostream& out_;
    bool minimised_ = false;
    int restores_ = 0;
    int minimises_ = 0;
    int clientRestores_ = 0;  // restores the client asked for
    // The last of the client's connect (22) and login (771): after a connect no server has
    // answered yet, or (`loginBefore_`: a login came right before it) the login went out and
    // the client was not let in, or (`letIn_`) the connection the client was let in on was lost
    // and is being made again.
    int lastLinkMessage_ = 0;
    bool loginBefore_ = false;
    // The client was let in (its login, as it went out, then again as the server let it in)
    // since it last came back to the lobby.
    bool letIn_ = false;
    // The operator's lines not taken yet, the start of a line still being typed, and the post
    // that waits for room.
    std::deque<std::string> lines_;
    std::string partial_;
    bool tooLong_ = false;  // the line being typed is longer than kLongestLine
    bool waiting_ = false;
    Message held_;
    // The window took nothing for a whole wait, and nothing since: a post that finds its queue
    // full is not posted, without a wait, until one goes out.
    bool stuck_ = false;
};

}  // namespace lobby
