// The lobby link between real windows in a window folder of a short path and in one too long
// for a socket's address, and what every failure to open a window says.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/end_removal.h"
#include "platform/instance_lock.h"
#include "platform/lobby_link_unix.h"
#include "support/waits.h"
#include "support/window_folders.h"

namespace fs = std::filesystem;
using platform::UnixLobbyLink;
using Failure = platform::UnixLobbyLink::BindFailure;

namespace {

using support::kOutcomeWaitMs;

using support::kAddressRoom;

// A window folder of a short path, or of one too long for a socket's address.
class WindowFolderOf : public support::WindowFolderOfEitherPath {};

std::string errorText(int err) {
    return std::strerror(err);
}

TEST_P(WindowFolderOf, MessagesTravelBetweenTwoWindowsBothWays) {
    UnixLobbyLink lobby(rt, folder), client(rt, folder);
    std::vector<std::string> atLobby, atClient;
    lobby.onMessage = [&](int m, long w, long l) {
        atLobby.push_back(platform::formatWindowMessage(m, w, l));
    };
    client.onMessage = [&](int m, long w, long l) {
        atClient.push_back(platform::formatWindowMessage(m, w, l));
    };

    EXPECT_FALSE(client.windowExists("Ossberg山庄"));
    EXPECT_FALSE(client.post("Ossberg山庄", 22, 0, 0));
    ASSERT_TRUE(lobby.bindWindow("Ossberg山庄")) << lobby.bindProblem();
    ASSERT_TRUE(client.bindWindow("Ravolt")) << client.bindProblem();
    EXPECT_EQ(lobby.bindFailure(), Failure::None);
    EXPECT_EQ(lobby.bindProblem(), "");
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The names are in the folder itself.
    ASSERT_EQ(::lstat(support::windowPath(folder, "Ossberg山庄").c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));

    EXPECT_TRUE(client.windowExists("Ossberg山庄"));
    EXPECT_FALSE(client.windowExists("Ossberg"));
    EXPECT_TRUE(client.post("Ossberg山庄", 771, 0, 0));
    EXPECT_TRUE(client.post("Ossberg山庄", 274, 61728, 0));
    EXPECT_TRUE(lobby.post("Ravolt", 1024, 0, -5));
    ASSERT_TRUE(
        rt.runUntil([&] { return atLobby.size() == 2 && atClient.size() == 1; }, kOutcomeWaitMs));
    EXPECT_EQ(atLobby, (std::vector<std::string>{"771 0 0", "274 61728 0"}));
    EXPECT_EQ(atClient, (std::vector<std::string>{"1024 0 -5"}));
}

// A window that posts to its own caption (a lobby caption equal to the program's) does not
// hear itself; other windows still reach it.
TEST_P(WindowFolderOf, AWindowIgnoresItsOwnMessages) {
    UnixLobbyLink self(rt, folder), other(rt, folder);
    std::vector<int> heard;
    self.onMessage = [&](int m, long, long) { heard.push_back(m); };
    ASSERT_TRUE(self.bindWindow("Same"));
    ASSERT_TRUE(other.bindWindow("Other"));
    EXPECT_TRUE(self.post("Same", 22, 0, 0));
    EXPECT_TRUE(other.post("Same", 771, 0, 0));
    EXPECT_TRUE(other.post("Same", 1024, 0, 0));
    // Datagrams of one socket keep their order: the last one heard ends the wait.
    ASSERT_TRUE(
        rt.runUntil([&] { return !heard.empty() && heard.back() == 1024; }, kOutcomeWaitMs));
    EXPECT_EQ(heard, (std::vector<int>{771, 1024}));
}

// A name left by a process that ended is taken over; a window that closes takes its name
// away; the instance lock is held in the same folder.
TEST_P(WindowFolderOf, AStaleNameIsTakenOverAndAClosedWindowLeavesNone) {
    const std::string name = support::windowPath(folder, "Ravolt");
    {
        UnixLobbyLink first(rt, folder);
        ASSERT_TRUE(first.bindWindow("Ravolt"));
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(name)));
    // A socket bound and closed without its name removed, as a killed process leaves it.
    support::leaveKilledWindow(folder, "Ravolt");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(fs::is_socket(fs::symlink_status(name)));
    UnixLobbyLink again(rt, folder);
    EXPECT_FALSE(again.windowExists("Ravolt"));
    EXPECT_TRUE(again.bindWindow("Ravolt")) << again.bindProblem();
    EXPECT_TRUE(again.windowExists("Ravolt"));

    using Result = platform::InstanceLock::Result;
    platform::FileInstanceLock lock(folder), second(folder);
    EXPECT_EQ(lock.acquire(), Result::Acquired) << lock.problem();
    EXPECT_EQ(second.acquire(), Result::HeldElsewhere);
    EXPECT_TRUE(fs::is_regular_file(folder + "/ravolt.lock"));
}

// Every failure to open a window says its cause, and only a live window holding the caption
// is one; the folder's refusals stop finding and posting as well, and whatever holds the name
// and is no window is left alone.
TEST_P(WindowFolderOf, EveryFailureToOpenAWindowSaysItsCause) {
    const std::string caption = "Ravolt";
    const std::string name = platform::windowName(caption);
    struct Row {
        const char* name;
        // Prepares the folder; may hold a live window in `holder`.
        std::function<void(std::unique_ptr<UnixLobbyLink>& holder)> make;
        Failure failure;
        std::string problem;
        bool rootOnly = false;
    };
    std::vector<Row> rows;
    for (mode_t mode : {0755, 0770, 0703})
        rows.push_back({"open to others",
                        [&, mode](auto&) {
                            ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
                            ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
                        },
                        Failure::Folder,
                        "the window folder " + folder + " is open to other users"});
    rows.push_back({"a link in place of the folder",
                    [&](auto&) {
                        ASSERT_EQ(::mkdir((folder + "-target").c_str(), 0700), 0);
                        ASSERT_EQ(::symlink((folder + "-target").c_str(), folder.c_str()), 0);
                    },
                    Failure::Folder,
                    "the window folder " + folder + " is not a folder (a link or a file)"});
    rows.push_back({"a file in place of the folder", [&](auto&) { std::ofstream(folder) << "x"; },
                    Failure::Folder,
                    "the window folder " + folder + " is not a folder (a link or a file)"});
    const std::string parent = fs::path(folder).parent_path();
    rows.push_back({"a file in place of its parent",
                    [&](auto&) {
                        fs::remove_all(parent);
                        std::ofstream(parent) << "x";
                    },
                    Failure::Folder,
                    "the window folder " + folder + " cannot be made: " + parent +
                        " is not a folder (a link or a file)"});
    rows.push_back({"a FIFO in place of its parent",
                    [&](auto&) {
                        fs::remove_all(parent);
                        ASSERT_EQ(::mkfifo(parent.c_str(), 0600), 0);
                    },
                    Failure::Folder,
                    "the window folder " + folder + " cannot be made: " + parent +
                        " is not a folder (a link or a file)"});
    rows.push_back({"a link to nowhere in place of its missing parent",
                    [&](auto&) {
                        fs::remove_all(parent);
                        ASSERT_EQ(::symlink((parent + "-gone").c_str(), parent.c_str()), 0);
                    },
                    Failure::Folder,
                    "the window folder " + folder + " cannot be made: " + parent +
                        " is a link to a folder that is not there"});
    rows.push_back({"another user's folder",
                    [&](auto&) {
                        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
                        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
                    },
                    Failure::Folder, "the window folder " + folder + " belongs to another user",
                    /*rootOnly=*/true});
    rows.push_back(
        {"a live window of the caption",
         [&](std::unique_ptr<UnixLobbyLink>& holder) {
             holder = std::make_unique<UnixLobbyLink>(rt, folder);
             ASSERT_TRUE(holder->bindWindow(caption));
         },
         Failure::CaptionTaken,
         "another window has the caption \"Ravolt\" in " + folder + " (its name " + name + ")"});
    for (const char* kind : {"file", "folder"})
        rows.push_back({kind,
                        [&, kind](auto&) {
                            ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
                            const std::string at = folder + "/" + name;
                            if (std::string(kind) == "file")
                                std::ofstream(at) << "mine";
                            else
                                ASSERT_EQ(::mkdir(at.c_str(), 0700), 0);
                        },
                        Failure::Socket,
                        "the name " + name + " of the window \"Ravolt\" in " + folder +
                            " is taken by a file that is no window"});

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.rootOnly && ::geteuid() != 0)
            continue;
        fs::create_directories(fs::path(folder).parent_path());
        std::unique_ptr<UnixLobbyLink> holder;
        row.make(holder);
        if (::testing::Test::HasFatalFailure())
            return;
        UnixLobbyLink link(rt, folder);
        EXPECT_FALSE(link.bindWindow(caption));
        EXPECT_EQ(link.bindFailure(), row.failure);
        EXPECT_EQ(link.bindProblem(), row.problem);
        if (row.failure == Failure::Folder) {
            EXPECT_FALSE(link.windowExists(caption));
            EXPECT_FALSE(link.post(caption, 22, 0, 0));
            platform::FileInstanceLock lock(folder);
            EXPECT_EQ(lock.acquire(), platform::InstanceLock::Result::Unusable);
            EXPECT_EQ(lock.problem(), row.problem);
        } else if (row.failure == Failure::CaptionTaken) {
            EXPECT_TRUE(link.windowExists(caption));
        } else {
            EXPECT_FALSE(link.windowExists(caption));
            EXPECT_TRUE(fs::exists(fs::symlink_status(folder + "/" + name)));
        }
        holder.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::remove_all(folder + "-target", ec);
        if (!fs::is_directory(fs::symlink_status(parent)))
            fs::remove(parent, ec);
    }
}

// The folders missing above the window folder are made with it, each closed to others as it
// is, and windows and the instance lock work in it.
TEST_P(WindowFolderOf, TheFoldersMissingAboveItAreMadeClosedToOthers) {
    const std::string top = fs::path(folder).parent_path() / "made";
    const std::string deep = top + "/below/windows";
    UnixLobbyLink lobby(rt, deep), client(rt, deep);
    ASSERT_TRUE(lobby.bindWindow("Hall")) << lobby.bindProblem();
    EXPECT_TRUE(client.windowExists("Hall"));
    EXPECT_TRUE(client.post("Hall", 22, 0, 0));
    for (const std::string& made : {top, top + "/below", deep}) {
        struct stat st {};
        ASSERT_EQ(::lstat(made.c_str(), &st), 0) << made;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << made;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
        EXPECT_EQ(st.st_uid, ::geteuid()) << made;
    }
    platform::FileInstanceLock lock(top + "/other/windows");
    EXPECT_EQ(lock.acquire(), platform::InstanceLock::Result::Acquired) << lock.problem();
    EXPECT_TRUE(fs::is_regular_file(top + "/other/windows/ravolt.lock"));
}

// With no descriptor left, a window cannot be checked for: that is not a missing window (which
// would end the program); a post fails as it cannot be sent, and a window cannot be opened,
// for the reason it has.
TEST_P(WindowFolderOf, NoDescriptorLeftIsNotAMissingWindow) {
    UnixLobbyLink lobby(rt, folder), client(rt, folder);
    ASSERT_TRUE(lobby.bindWindow("Hall"));
    ASSERT_TRUE(client.windowExists("Hall"));
    // A low limit, filled up.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 256);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> held;
    for (int fd; (fd = ::dup(0)) >= 0;) held.push_back(fd);
    const int filled = errno;
    const bool exists = client.windowExists("Hall");
    const bool nobody = client.windowExists("Nobody");
    const bool posted = client.post("Hall", 22, 0, 0);
    const bool bound = client.bindWindow("Ravolt");
    for (int fd : held) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_EQ(filled, EMFILE);
    EXPECT_TRUE(exists);
    EXPECT_FALSE(nobody);
    EXPECT_FALSE(posted);
    EXPECT_FALSE(bound);
    EXPECT_EQ(client.bindFailure(), Failure::Socket);
    EXPECT_EQ(client.bindProblem(), "no socket for the window \"Ravolt\": " + errorText(EMFILE));
    EXPECT_TRUE(client.post("Hall", 22, 0, 0));
    EXPECT_TRUE(client.bindWindow("Ravolt"));
}

// The paths `mkdir -p` takes are made as it makes them: empty and "." names skipped, ".."
// going up from the folder made before it, and this user's own link on the way followed.
TEST_P(WindowFolderOf, ThePathsMkdirPTakesAreMade) {
    const std::string top = fs::path(folder).parent_path();
    ASSERT_EQ(::mkdir((top + "/real").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("real", (top + "/mine").c_str()), 0);
    const struct {
        std::string path;  // the window folder as named
        std::string made;  // the folders it makes, the window folder last
    } rows[] = {
        {top + "/m//c", top + "/m " + top + "/m/c"},
        {top + "/m/./c/", top + "/m " + top + "/m/c"},
        {top + "/m/../c", top + "/m " + top + "/c"},
        {top + "/mine/m/c", top + "/real/m " + top + "/real/m/c"},
        {top + "/mine/../m", top + "/m"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        std::string why;
        EXPECT_TRUE(platform::windowFolderReady(row.path, "Hall", false, &why)) << why;
        EXPECT_FALSE(fs::exists(top + "/m")) << "the check makes nothing";
        {
            UnixLobbyLink lobby(rt, row.path), client(rt, row.path);
            ASSERT_TRUE(lobby.bindWindow("Hall")) << lobby.bindProblem();
            EXPECT_TRUE(client.windowExists("Hall")) << client.lookProblem();
            EXPECT_TRUE(client.post("Hall", 22, 0, 0));
        }
        std::istringstream made(row.made);
        std::string last;
        for (std::string at; made >> at; last = at) {
            struct stat st {};
            ASSERT_EQ(::lstat(at.c_str(), &st), 0) << at;
            EXPECT_TRUE(S_ISDIR(st.st_mode)) << at;
            EXPECT_EQ(st.st_mode & 0777, 0700u) << at;
        }
        EXPECT_TRUE(fs::is_empty(last)) << "no window's name is left";
        EXPECT_TRUE(platform::windowFolderReady(row.path, "Hall", false, &why)) << why;
        fs::remove_all(top + "/m");
        fs::remove_all(top + "/c");
        fs::remove_all(top + "/real/m");
    }
}

// A link that another user owns is never followed on the way to the window folder (in a
// shared sticky folder, as /tmp is, anybody may leave one): the check, the making and the
// instance lock refuse it, naming it, and nothing is made where it points.
TEST_P(WindowFolderOf, AnotherUsersLinkOnTheWayIsNotFollowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another user's can be made only by root (lchown)";
    const std::string shared = fs::path(folder).parent_path() / "shared";
    const std::string theirs = shared + "/theirs";
    const std::string link = shared + "/a";
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::mkdir(theirs.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(theirs.c_str(), link.c_str()), 0);
    for (const std::string& at : {theirs, link})
        ASSERT_EQ(::lchown(at.c_str(), 65534, 65534), 0) << at;
    const std::string windows = link + "/b/c";
    const std::string refused = "the window folder " + windows + " cannot be used: " + link +
                                " is a link of another user (uid 65534), which is not followed";
    for (bool make : {false, true}) {
        std::string why;
        EXPECT_FALSE(platform::windowFolderReady(windows, "Hall", make, &why));
        EXPECT_EQ(why, refused);
    }
    UnixLobbyLink lobby(rt, windows);
    EXPECT_FALSE(lobby.bindWindow("Hall"));
    EXPECT_EQ(lobby.bindFailure(), Failure::Folder);
    EXPECT_EQ(lobby.bindProblem(), refused);
    platform::FileInstanceLock lock(windows);
    EXPECT_EQ(lock.acquire(), platform::InstanceLock::Result::Unusable);
    EXPECT_EQ(lock.problem(), refused);
    EXPECT_TRUE(fs::is_empty(theirs));
    // The same link made this user's is followed, as `mkdir -p` follows it.
    ASSERT_EQ(::lchown(link.c_str(), ::geteuid(), ::getegid()), 0);
    ASSERT_EQ(::chown(theirs.c_str(), ::geteuid(), ::getegid()), 0);
    UnixLobbyLink again(rt, windows);
    EXPECT_TRUE(again.bindWindow("Hall")) << again.bindProblem();
    EXPECT_TRUE(fs::is_directory(theirs + "/b/c"));
}

// A folder at fault on the way is named: one that cannot be looked into or made in.
TEST_P(WindowFolderOf, AFolderClosedOnTheWayIsNamed) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root makes folders in a folder closed to it";
    const std::string parent = fs::path(folder).parent_path() / "closed";
    ASSERT_EQ(::mkdir(parent.c_str(), 0700), 0);
    for (const auto& [mode, at] : {std::pair{0500, parent + "/m"}, {0000, parent + "/m"}}) {
        ASSERT_EQ(::chmod(parent.c_str(), static_cast<mode_t>(mode)), 0);
        const std::string windows = parent + "/m/windows";
        const std::string refused =
            "the window folder " + windows + " cannot be made: " + at + ": " + errorText(EACCES);
        for (bool make : {false, true}) {
            std::string why;
            EXPECT_FALSE(platform::windowFolderReady(windows, "Hall", make, &why));
            EXPECT_EQ(why, refused) << mode;
        }
    }
    ::chmod(parent.c_str(), 0700);
}

// The window folder renamed while windows are open in it stays the one in use: they keep
// finding and reaching each other and open more, and nothing is made at the old path. Where
// windows are reached by the folder's path only, they cannot be reached from then on, and
// that is said.
TEST_P(WindowFolderOf, ARenamedFolderStaysInUse) {
    const std::string moved = folder + "-moved";
    std::vector<int> heard;
    {
        UnixLobbyLink lobby(rt, folder), client(rt, folder);
        lobby.onMessage = [&](int m, long, long) { heard.push_back(m); };
        client.onMessage = [&](int m, long, long) { heard.push_back(m); };
        ASSERT_TRUE(lobby.bindWindow("Hall")) << lobby.bindProblem();
        ASSERT_TRUE(client.bindWindow("Ravolt")) << client.bindProblem();
        ASSERT_EQ(::rename(folder.c_str(), moved.c_str()), 0);
        EXPECT_TRUE(client.windowExists("Hall")) << client.lookProblem();
        EXPECT_TRUE(lobby.windowExists("Ravolt")) << lobby.lookProblem();
        EXPECT_TRUE(client.post("Hall", 771, 0, 0));
        EXPECT_TRUE(lobby.post("Ravolt", 1024, 0, 0));
        ASSERT_TRUE(rt.runUntil([&] { return heard.size() == 2; }, kOutcomeWaitMs));
        EXPECT_TRUE(lobby.bindWindow("Hall2")) << lobby.bindProblem();
        EXPECT_TRUE(client.windowExists("Hall2"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
    }
    EXPECT_TRUE(fs::is_empty(moved)) << "every window's name went with it";
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
    if (GetParam())
        return;  // a path too long for an address has no windows without /proc
    fs::remove_all(moved);
    ::setenv("RAVOLT_WINDOW_PROC", "off", 1);
    {
        UnixLobbyLink lobby(rt, folder), client(rt, folder);
        const bool bound = lobby.bindWindow("Hall");
        const bool found = client.windowExists("Hall");
        ::rename(folder.c_str(), moved.c_str());
        const bool foundMoved = client.windowExists("Hall");
        ::unsetenv("RAVOLT_WINDOW_PROC");
        EXPECT_TRUE(bound) << lobby.bindProblem();
        EXPECT_TRUE(found);
        EXPECT_FALSE(foundMoved);
        EXPECT_EQ(client.lookProblem(),
                  "the window folder " + folder + " is no longer there (moved or removed), and " +
                      "/proc/self/fd, which would reach it where it is, cannot be used");
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
}

// A window's name goes at its close and at the program's end only while it is still the
// socket bound there: a file or another's socket that has taken the name stays.
TEST_P(WindowFolderOf, TheEndLeavesWhatHasTakenAWindowsName) {
    const std::string name = support::windowPath(folder, "Ravolt");
    for (const bool atTheEnd : {false, true})
        for (const bool socket : {false, true}) {
            SCOPED_TRACE(std::string(atTheEnd ? "the program's end" : "the window's close") +
                         (socket ? ", another socket" : ", a file"));
            auto link = std::make_unique<UnixLobbyLink>(rt, folder);
            ASSERT_TRUE(link->bindWindow("Ravolt")) << link->bindProblem();
            struct stat was {};
            ASSERT_EQ(::lstat(name.c_str(), &was), 0);
            ASSERT_EQ(::unlink(name.c_str()), 0);
            if (socket) {
                support::leaveKilledWindow(folder, "Ravolt");
            } else {
                std::ofstream(folder + "/taker") << "mine";
                ASSERT_EQ(::rename((folder + "/taker").c_str(), name.c_str()), 0);
            }
            struct stat taker {};
            ASSERT_EQ(::lstat(name.c_str(), &taker), 0);
            if (atTheEnd)
                platform::removeHeldForEnd();
            link.reset();
            struct stat after {};
            ASSERT_EQ(::lstat(name.c_str(), &after), 0) << "the name was removed";
            EXPECT_EQ(after.st_ino, taker.st_ino);
            EXPECT_EQ(S_ISSOCK(after.st_mode), socket);
            ASSERT_EQ(::unlink(name.c_str()), 0);
        }
}

// A post to a window whose queue is full finds it full, not missing. The wait for room ends
// with room once the window reads, with none when it reads nothing for the whole wait, and
// with room when the window goes, the post then finding no window.
TEST_P(WindowFolderOf, APostToAFullQueueFindsItFullAndWaitsForRoom) {
    using Posting = platform::LobbyLink::Posting;
    // Long enough for a machine under any load; only the silent window's wait ends by time.
    constexpr int kLongMs = 600000, kShortMs = 100;
    UnixLobbyLink lobby(rt, folder), reading(rt, folder);
    ASSERT_TRUE(lobby.bindWindow("Ossberg山庄")) << lobby.bindProblem();
    ASSERT_TRUE(reading.bindWindow("Reading")) << reading.bindProblem();
    reading.onMessage = [](int, long, long) {};
    // A window the runtime does not read: a socket bound at the caption's name.
    auto boundSocket = [&](const std::string& caption) {
        platform::WindowFolder open(folder);
        const std::string address = open.address(platform::windowName(caption));
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        address.copy(addr.sun_path, sizeof addr.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0)
            << errorText(errno);
        return fd;
    };
    int silent = boundSocket("Silent"), gone = boundSocket("Gone");
    struct Row {
        const char* caption;
        int waitMs;
        std::function<void()> whileWaiting;
        bool room;
        Posting then;  // a post after the wait
    };
    const Row rows[] = {
        {"Reading", kLongMs, [] {}, true, Posting::Posted},
        {"Silent", kShortMs, [] {}, false, Posting::Full},
        {"Gone", kLongMs, [&] { ::close(std::exchange(gone, -1)); }, true, Posting::NoWindow},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        int error = 0, sent = 0;
        Posting posting = Posting::Posted;
        while (sent < 100000 &&
               (posting = lobby.tryPost(row.caption, 274, 61728, 0, error)) == Posting::Posted)
            ++sent;
        EXPECT_EQ(posting, Posting::Full) << errorText(error);
        EXPECT_GT(sent, 0);
        std::optional<bool> room;
        lobby.whenRoom(row.caption, row.waitMs, [&](bool there) { room = there; });
        row.whileWaiting();
        ASSERT_TRUE(rt.runUntil([&] { return room.has_value(); }, kLongMs));
        EXPECT_EQ(*room, row.room);
        EXPECT_EQ(lobby.tryPost(row.caption, 274, 61728, 0, error), row.then) << errorText(error);
    }
    ::close(silent);
}

INSTANTIATE_TEST_SUITE_P(Paths, WindowFolderOf, ::testing::Values(false, true),
                         support::shortOrLong);

// A window's address reaches the folder through its descriptor in /proc, else by its path
// when that fits a socket's address; else there is none, and the reason says so.
TEST(LobbyLink, AnAddressReachesTheFolderThroughItsDescriptorOrItsPath) {
    const std::string name(32, 'a');
    const std::string fits(kAddressRoom - name.size() - 1, 'f');  // exactly 107 with the name
    const std::string over = fits + "o";
    struct Row {
        std::string path;
        bool proc;
        std::string address;
        std::string why;
    };
    const Row rows[] = {
        {over, true, "/proc/self/fd/7/" + name, ""},
        {"/w", true, "/proc/self/fd/7/" + name, ""},
        {"/w", false, "/w/" + name, ""},
        {fits, false, fits + "/" + name, ""},
        {over, false, "",
         "the window folder " + over + " is too long a path for a socket's address (108 bytes " +
             "with the window's name, 107 at most), and /proc/self/fd, which would reach it by " +
             "a short one, cannot be used"},
    };
    for (const Row& row : rows) {
        std::string why;
        EXPECT_EQ(platform::windowAddress(row.path, 7, row.proc, name, &why), row.address)
            << row.path << " " << row.proc;
        EXPECT_EQ(why, row.why);
    }
}

TEST(LobbyLink, ParsesOnlyThreeDecimalNumbers) {
    struct Row {
        std::string text;
        bool ok;
        int msg;
        long w, l;
    };
    const std::vector<Row> rows = {
        {"22 0 0", true, 22, 0, 0},
        {"274 61728 0", true, 274, 61728, 0},
        {"1024 -1 7", true, 1024, -1, 7},
        {"22 0", false, 0, 0, 0},
        {"22  0 0", false, 0, 0, 0},
        {"22 0 0 ", false, 0, 0, 0},
        {"x 0 0", false, 0, 0, 0},
        {"22 0 0x", false, 0, 0, 0},
        {"99999999999 0 0", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {std::string("22 0 0\0", 7), false, 0, 0, 0},
    };
    for (const auto& r : rows) {
        auto m = platform::parseWindowMessage(r.text);
        ASSERT_EQ(m.has_value(), r.ok) << r.text;
        if (!m)
            continue;
        EXPECT_EQ(m->msg, r.msg);
        EXPECT_EQ(m->wParam, r.w);
        EXPECT_EQ(m->lParam, r.l);
    }
}

TEST(LobbyLink, TheFolderComesFromTheEnvironment) {
    const char* saved = std::getenv("RAVOLT_WINDOW_DIR");
    std::string keep = saved ? saved : "";
    ::setenv("RAVOLT_WINDOW_DIR", "/some/where", 1);
    EXPECT_EQ(platform::windowFolder(), "/some/where");
    ::unsetenv("RAVOLT_WINDOW_DIR");
    ::setenv("XDG_RUNTIME_DIR", "/run/user/5", 1);
    EXPECT_EQ(platform::windowFolder(), "/run/user/5/ravolt-windows");
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(platform::windowFolder(), "/tmp/ravolt-windows-" + std::to_string(::getuid()));
    if (saved)
        ::setenv("RAVOLT_WINDOW_DIR", keep.c_str(), 1);
}

}  // namespace
