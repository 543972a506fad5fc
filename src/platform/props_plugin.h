// The props plug-in: a shared library in <program folder>/plugin/tools/ that supplies props and
// treasure chests. The client loads it from the program folder, once nobody but the player or
// root can change it or the folders above it, and creates its one object with the exported
// factory; nothing is registered. Both sides are C++ built with the same compiler:
// texts are UTF-8, pictures are encoded GIF, PNG, JPEG or BMP bytes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The library's file name in plugin/tools/ and the name of its factory, which returns a new
// object (ownership passes to the caller) or null when it cannot make one:
//     extern "C" platform::PropsPlugin* ravolt_create_props_plugin();
inline constexpr const char* kPropsLibrary = "props.so";
inline constexpr const char* kPropsFactory = "ravolt_create_props_plugin";

// An encoded picture; empty when there is none.
struct PropsPicture {
    std::vector<std::uint8_t> bytes;
};

// What Initdll receives: the launch account and password (copies), who calls ("DLL"), the main
// window's handle (0: there is none to give on this platform), a five-letter tag, the screen
// mode (1 full scale, 2 reduced) and launch field 15.
struct PropsInit {
    std::string account;
    std::string password;
    std::string caller;
    std::uint32_t window = 0;
    std::string tag;
    std::int16_t screenMode = 1;
    std::int16_t param = 0;
};

// A seated player as SetUserinfo receives it.
struct PropsUser {
    std::string username;
    std::string account;
    std::uint8_t seat = 0;  // the seat flag
    std::int16_t relativeSeat = 0;
    bool member = false;
    std::uint8_t sex = 0;
    std::string nameTag;  // the text of bytes 184..207 of the seated command
    std::string figure;
};

// The chest tables GetBaoInfo fills, in pixels of the table. The plug-in sizes them; the client
// uses them only when they have what it reads: 15 icon points, 4 seat points and two values in
// each pair.
struct PropsChestTables {
    std::vector<std::array<std::int32_t, 2>> iconPos;  // top-left of each of the 15 icons
    std::vector<std::int32_t> centre;                  // where the chests meet: x, y
    std::vector<std::array<std::int32_t, 2>> seatPos;  // per relative seat, where a prize flies
    std::vector<std::int32_t> labelPos;                // the label's centre x and top y
    std::vector<std::int16_t> timing;  // the effect clock's interval in ms and its length in ticks
    PropsPicture chestPicture;
    std::vector<std::int32_t> chestSize;  // width, height
    PropsPicture prizePicture;
    std::vector<std::int32_t> prizeSize;  // width, height
};

// One output of GetSendBuff. kind comes in as -1; 0 a text line, 1 a label text in `rect`
// (width, height, left, top) with `params` (interval ms, ticks, font points, colour 0x00BBGGRR,
// alignment 0 left 1 right 2 centre), 2 a frame to send (272 bytes), 3 an avatar click, 4 a
// key on the table, 5 an avatar hover (3..5 name the seat or key by the text's leading number).
struct PropsOutput {
    PropsPicture picture;
    std::string text;
    std::vector<std::uint8_t> frame;
    std::int32_t kind = -1;
    std::vector<std::int32_t> rect;
    std::vector<std::int32_t> params;
};

// The score data of a hand, per relative seat: the score sheet's lines, the coins won and the
// result texts (row 0 begins the seat's coin line, row 1 holds further lines joined by "|").
struct PropsScores {
    std::array<std::string, 4> texts;
    std::array<double, 4> chips{};
    std::array<std::array<std::string, 2>, 4> info;
};

class PropsPlugin {
  public:
    virtual ~PropsPlugin() = default;
    // True: the plug-in is usable.
    virtual bool Initdll(const PropsInit& init) = 0;
    // True: the tables hold chest data.
    virtual bool GetBaoInfo(PropsChestTables& tables) = 0;
    // False: the plug-in refuses the player and goes off.
    virtual bool SetUserinfo(const PropsUser& user) = 0;
    virtual void ClearUser(std::int16_t relativeSeat) = 0;
    // (3, true) logged in or reconnected, (3, false) link lost, (1, on) event sounds toggled.
    virtual void rec_state(std::int16_t kind, bool flag) = 0;
    // A 272-byte frame from the server.
    virtual void Rec_MSG(const std::array<std::uint8_t, 272>& frame) = 0;
    // The number of outputs waiting.
    virtual std::int32_t CheckSendBuff() = 0;
    virtual void GetSendBuff(PropsOutput& out) = 0;
    virtual void InitShowEnd() = 0;
    // 1 when the score data of the hand is ready.
    virtual std::int32_t GetScoreInfo(PropsScores& scores) = 0;
    virtual void InitShowNext(bool flag) = 0;
    // F1..F6: 112..117.
    virtual void SetKeyDown(std::int16_t keyCode) = 0;
    virtual void setbankstate(std::int16_t state) = 0;
    virtual void FixBuffPos() = 0;
    virtual void ShowGif(std::int16_t kind, bool on) = 0;
    virtual void UpdataMyProp(bool flag) = 0;
    // 1 when the program ends, else 0.
    virtual void InitExit(std::int16_t n) = 0;
};

using PropsFactory = PropsPlugin* (*)();

// Where the library is below a program folder: <folder>/plugin/tools/props.so.
std::string propsLibraryPath(const std::string& folder);

// The library as looked for below the program folder: refused, not there, or found and (by the
// program's loader) checked and held open, so that what is loaded is what was checked.
struct PropsLibraryFile {
    std::string path;     // the library's path, as said
    bool found = false;   // there and not refused: it may be loaded
    std::string refused;  // why it is not loaded, naming what is at fault ("P is writable by
                          // other users", or the loader's reason); "" when it is not refused
    int fd = -1;          // the checked library, open for reading; -1 for a loader of its own
    std::shared_ptr<void> library;  // the program's loader: the library loaded from `fd`

    PropsLibraryFile() = default;
    PropsLibraryFile(PropsLibraryFile&& other) noexcept;
    PropsLibraryFile& operator=(PropsLibraryFile&&) = delete;
    ~PropsLibraryFile();
};

// Why the library open at `fd` is not a props plug-in the program's loader can load, loading it
// as that loader does and unloading it again (its start-up code runs): "" when it is one.
std::string propsLibraryProblem(int fd);

// Finds and creates the plug-in. The program's loader uses dlopen; tests give an in-process one.
class PropsPluginLoader {
  public:
    virtual ~PropsPluginLoader() = default;
    // Looks for the library below the program folder `folder`, an absolute path: found only when
    // the program folder, plugin/, plugin/tools/ and the library itself are each this user's or
    // root's and nobody else can write them, links on the way followed only as the program
    // folder's walk follows them.
    virtual PropsLibraryFile find(const std::string& folder) = 0;
    // Loads the library found, when it is not loaded yet: one that does not load is found no
    // more and is refused with the loader's reason (a library that cannot load now will not at
    // the next try either). The dlopen loader loads it through its descriptor's name in /proc
    // (/proc/self/fd/N): the library's $ORIGIN is then /proc/self/fd, so that a library it needs
    // is found by an absolute run path or the system's library path, never beside it.
    virtual void load(PropsLibraryFile& file);
    // Creates the object from the library found, loading it first when it is not loaded; null
    // when either fails (the library stays loaded as long as an object made from it lives).
    virtual std::shared_ptr<PropsPlugin> create(const PropsLibraryFile& file) = 0;

    // A loader that never finds a library.
    static PropsPluginLoader& none();
    // The dlopen loader: it loads the library found through the descriptor the check opened.
    static PropsPluginLoader& system();
};

}  // namespace platform
