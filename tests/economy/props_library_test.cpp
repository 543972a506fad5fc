// The sample plug-in's library, loaded with dlopen from the program folder's plugin/tools/ by
// the program's loader: found or missing, a failed creation and its retry, a throwing
// initialisation, and a chest round after a settlement.
#include <dlfcn.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../../peers/plugin/sample_control.h"
#include "props_fixture.h"
#include "result/result.h"
#include "support/child_says.h"
#include "support/temp_dir.h"
#include "table/main_window.h"

namespace propstest {
namespace {

using Calls = std::vector<std::string>;

class PropsLibrary : public PropsTest {
  protected:
    PropsLibrary() {
        std::filesystem::create_directories(home + "/plugin/tools");
        library = home + "/plugin/tools/props.so";
        std::filesystem::copy_file(RAVOLT_SAMPLE_PROPS, library);
        if (const char* old = std::getenv("RAVOLT_HOME"))
            oldHome = old;
        ::setenv("RAVOLT_HOME", home.c_str(), 1);
        tc.plugins.delegate = &platform::PropsPluginLoader::system();
        // The test's own handle: the same library the client loads, and its control. It is
        // opened by another name than the library's path, so that a load by that path would not
        // be handed this object by its name, but would read the file that is there then.
        handle = ::dlopen((home + "/plugin/tools/./props.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) {
            auto get = reinterpret_cast<sample::Control* (*)()>(
                ::dlsym(handle, "ravolt_sample_props_control"));
            if (get)
                control = get();
        }
        if (control)
            *control = sample::Control{};
    }
    ~PropsLibrary() override {
        // The client's object goes before the library can.
        c.economy.g_PropObj.reset();
        if (handle)
            ::dlclose(handle);
        if (oldHome.empty())
            ::unsetenv("RAVOLT_HOME");
        else
            ::setenv("RAVOLT_HOME", oldHome.c_str(), 1);
    }

    const support::TempDir folder{"ravolt-props"};
    std::string home = folder.path, library, oldHome;
    void* handle = nullptr;
    sample::Control* control = nullptr;
};

TEST_F(PropsLibrary, TheLibraryIsLoadedAndInitialisedWithItsChests) {
    ASSERT_NE(control, nullptr) << ::dlerror();
    economy::InitProp(c);
    EXPECT_EQ(c.economy.g_PropState, 2);
    EXPECT_TRUE(c.economy.g_bPropReady);
    EXPECT_EQ(control->calls, (Calls{"create", "Initdll player1 DLL props 1 7", "GetBaoInfo"}));
    const economy::PropsState& p = props();
    EXPECT_TRUE(economy::ChestTablesUsable(p));
    EXPECT_EQ(p.g_BaoChestPic.format, ui::PictureFormat::Bmp);
    EXPECT_EQ(p.g_BaoChestPic.width, 64);
    EXPECT_EQ(p.g_BaoPrizePic.height, 48);

    // Its first output greets the player in the system-message line.
    economy::PumpPropOutputs(c);
    EXPECT_EQ(f().Sysmsg[0].List(0), "道具插件已就绪");
    economy::ExitProp(c, 1);
    EXPECT_EQ(control->calls.back(), "InitExit 1");
}

TEST_F(PropsLibrary, ClosingTheMainWindowReleasesThePlugInAndItsLibrary) {
    ASSERT_NE(control, nullptr) << ::dlerror();
    economy::InitProp(c);
    ASSERT_EQ(c.economy.g_PropState, 2);
    EXPECT_THROW(table::Form_Unload(c), platform::ProgramEnded);
    EXPECT_FALSE(c.economy.g_PropObj);
    // The exit call, then the object's own destructor, before the program ends.
    ASSERT_GE(control->calls.size(), 2u);
    EXPECT_EQ(Calls(control->calls.end() - 2, control->calls.end()),
              (Calls{"InitExit 1", "destroy"}));
    // Only the test's own handle still holds the library; once it goes, the library is unloaded.
    control = nullptr;
    ::dlclose(handle);
    handle = nullptr;
    void* still = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(still, nullptr);
    if (still)
        ::dlclose(still);
}

// What is loaded is the file the check opened: a file put in its place after the check is not
// what dlopen reads, whether the library is loaded before the object is created or by it.
TEST_F(PropsLibrary, TheLibraryLoadedIsTheFileChecked) {
    ASSERT_NE(control, nullptr) << ::dlerror();
    platform::PropsPluginLoader& loader = platform::PropsPluginLoader::system();
    for (const bool loadFirst : {true, false}) {
        SCOPED_TRACE(loadFirst ? "loaded, then created" : "created");
        // The file the fixture's handle holds is kept under a second name, and put back after.
        const std::string kept = library + ".kept";
        ASSERT_EQ(::link(library.c_str(), kept.c_str()), 0);
        platform::PropsLibraryFile file = loader.find(home);
        ASSERT_TRUE(file.found) << file.refused;
        const std::string other = library + ".other";
        { std::ofstream(other) << "not a library"; }
        ASSERT_EQ(std::rename(other.c_str(), library.c_str()), 0);
        if (loadFirst)
            loader.load(file);
        EXPECT_EQ(file.refused, "");
        const int before = control->created;
        const std::shared_ptr<platform::PropsPlugin> object = loader.create(file);
        EXPECT_TRUE(object);
        EXPECT_EQ(control->created, before + 1);
        ASSERT_EQ(std::rename(kept.c_str(), library.c_str()), 0);
    }
}

// A library that does not load is said once, with the loader's reason, and the plug-in goes off:
// the next seated frame does not try it again. It is loaded through its descriptor, whose
// folder, /proc/self/fd, is its $ORIGIN: a library it needs beside it is not found there.
TEST_F(PropsLibrary, ALibraryThatDoesNotLoadIsSaidOnceWithTheLoadersReason) {
    // Put by a rename: the file the fixture's handle maps is never written.
    const auto put = [&](const std::string& bytes) {
        const std::string next = library + ".next";
        { std::ofstream(next, std::ios::binary) << bytes; }
        ASSERT_EQ(std::rename(next.c_str(), library.c_str()), 0);
    };
    struct Row {
        const char* name;
        std::function<void()> setUp;
        std::string reason;  // the loader's, after the name it loaded
    };
    const Row rows[] = {
        {"not a library", [&] { put(std::string(256, 'x')); }, "invalid ELF header"},
        {"empty", [&] { put(""); }, "file too short"},
        {"a library that needs one beside it, found through $ORIGIN",
         [&] {
             put(support::fileText(RAVOLT_ORIGIN_PLUGIN));
             const std::string neighbour =
                 std::filesystem::path(RAVOLT_ORIGIN_NEIGHBOUR).filename();
             std::filesystem::copy_file(RAVOLT_ORIGIN_NEIGHBOUR,
                                        home + "/plugin/tools/" + neighbour,
                                        std::filesystem::copy_options::overwrite_existing);
         },
         std::filesystem::path(RAVOLT_ORIGIN_NEIGHBOUR).filename().string() +
             ": cannot open shared object file: No such file or directory"},
    };
    const std::string said = "ravolt: the props plug-in " + library +
                             " is not loaded: the system's loader cannot load it through "
                             "/proc/self/fd/";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.setUp();
        TestClient t;
        t.plugins.delegate = &platform::PropsPluginLoader::system();
        t.client.protocol.link.g_bInRoom = true;
        testing::internal::CaptureStderr();
        economy::InitProp(t.client);
        economy::InitProp(t.client);
        const std::string out = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out.rfind(said, 0), 0u) << out;
        const std::string end = ": " + row.reason + "\n";
        EXPECT_TRUE(out.size() > end.size() && out.ends_with(end)) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_EQ(t.plugins.asked.size(), 1u);
        EXPECT_EQ(t.client.economy.g_PropState, -1);
        EXPECT_FALSE(t.client.economy.g_PropObj);
    }
}

// Without /proc the library cannot be loaded through its descriptor: the loader says so.
TEST_F(PropsLibrary, WithoutProcTheLoaderSaysWhyTheLibraryDoesNotLoad) {
    const std::string said = support::childSays([&]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::umount2("/proc", MNT_DETACH) != 0)
            return std::string("no mount namespace: ") + std::strerror(errno);
        platform::PropsPluginLoader& loader = platform::PropsPluginLoader::system();
        platform::PropsLibraryFile file = loader.find(home);
        loader.load(file);
        return file.found ? "loaded" : "refused: " + file.refused;
    });
    if (said.rfind("no mount namespace", 0) == 0)
        GTEST_SKIP() << "/proc is taken away only in a mount namespace of the test's own: " << said;
    const std::string start = "refused: the system's loader cannot load it through /proc/self/fd/";
    EXPECT_EQ(said.rfind(start, 0), 0u) << said;
    EXPECT_TRUE(said.ends_with(": cannot open shared object file: No such file or directory"))
        << said;
}

TEST_F(PropsLibrary, AMissingLibraryLeavesThePlugInOff) {
    std::filesystem::remove(library);
    economy::InitProp(c);
    EXPECT_EQ(c.economy.g_PropState, -1);
    EXPECT_FALSE(c.economy.g_PropObj);
}

TEST_F(PropsLibrary, ARelativeProgramFolderFindsNoLibrary) {
    ::setenv("RAVOLT_HOME", "plugin-home", 1);
    const platform::PropsLibraryFile file =
        platform::PropsPluginLoader::system().find("plugin-home");
    EXPECT_FALSE(file.found);
    EXPECT_EQ(file.refused, "");
    EXPECT_FALSE(platform::PropsPluginLoader::system().create(file));
    economy::InitProp(c);
    EXPECT_EQ(c.economy.g_PropState, -1);
}

TEST_F(PropsLibrary, AFailedCreationIsTriedAgain) {
    ASSERT_NE(control, nullptr);
    control->failCreations = 1;
    economy::InitProp(c);
    EXPECT_EQ(c.economy.g_PropState, 0);
    economy::InitProp(c);
    EXPECT_EQ(c.economy.g_PropState, 2);
    EXPECT_EQ(control->created, 1);
    EXPECT_EQ(control->calls.front(), "create failed");
}

TEST_F(PropsLibrary, AThrowingPlugInNeverEndsTheProgram) {
    ASSERT_NE(control, nullptr);
    control->throwing = {"Initdll"};
    economy::InitProp(c);
    EXPECT_EQ(c.economy.g_PropState, -1);
    EXPECT_FALSE(c.economy.g_bPropReady);
}

TEST_F(PropsLibrary, ASettledHandPlaysAChestRound) {
    ASSERT_NE(control, nullptr);
    economy::InitProp(c);
    ASSERT_EQ(c.economy.g_PropState, 2);
    EXPECT_TRUE(economy::SetUserinfo(c, "Ann", "ann", 1, 0, false, 1, "", "m1"));
    c.result.g_bResultPending = true;
    foundations::Frame settlement{};
    settlement[3] = 46;
    economy::DecodePropSettle(c, settlement);
    result::ShowDeferredResult(c);
    EXPECT_EQ(visibleIcons(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(f().ImgProp[0].picture().format, ui::PictureFormat::Bmp);
    // Nobody clicks: a chest opens at 0, the amounts count up and the result is shown.
    tc.random.scripted = {0.5};
    countdownTicks(100);
    EXPECT_EQ(props().BaoChosen[0], 2);
    tc.rt.advance(20 * 100 + 1000);
    EXPECT_EQ(hookCalls(), Calls{"ShowRoundScore 9 state 2"});
    EXPECT_EQ(control->calls.back(), "InitShowNext false");
    // The score board's lines: the chest's coins for the own seat, a line for the seat across,
    // each ending in the sheet's colour.
    EXPECT_EQ(c.economy.PropScoreText[0], "宝箱 200金币00000000");
    EXPECT_EQ(c.economy.PropScoreText[2], "开出宝箱00000000");
    EXPECT_EQ(f().LbProp.Caption.get().rfind("Ann ", 0), 0u);
    // The chest's line in the history keeps the name apart from the amount.
    const ui::ListBox& history = c.Talk().Text1;
    std::vector<std::string> lines;
    for (int i = 0; i < history.ListCount(); ++i) lines.push_back(history.List(i));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Ann 200金币"), lines.end());
}

}  // namespace
}  // namespace propstest
