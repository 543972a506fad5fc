// The program's loader as another user than root (a child process of a uid nobody has): the sample
// library is loaded only when nobody but that user or root can change the program folder,
// plugin/, plugin/tools/ or the library, through the mode, an access list, a group or a link.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/props_plugin.h"
#include "support/access_list.h"
#include "support/child_says.h"
#include "support/temp_dir.h"

namespace {

// Ids nobody has here: the player, another user, and a group the system does not know.
const uid_t kPlayer = support::unusedId(4242);
const uid_t kOther = support::unusedId(kPlayer + 1);
const gid_t kUnknownGroup = support::unusedId(kOther + 1);
const std::string kOtherUid = "uid " + std::to_string(kOther);

// A group whose entry lists no member and that no user has as their own: its holders cannot be
// known.
std::optional<gid_t> groupOfNobody(const char* name) {
    const struct group* gr = ::getgrnam(name);
    if (gr == nullptr || gr->gr_mem[0] != nullptr)
        return std::nullopt;
    const gid_t gid = gr->gr_gid;
    bool someones = false;
    ::setpwent();
    while (const struct passwd* pw = ::getpwent()) someones = someones || pw->pw_gid == gid;
    ::endpwent();
    return someones ? std::nullopt : std::optional<gid_t>(gid);
}

// Root's group when it is root's own alone: no member listed, and no other user's group.
bool rootsGroupIsItsOwn() {
    const struct group* gr = ::getgrgid(0);
    if (gr == nullptr || gr->gr_mem[0] != nullptr)
        return false;
    bool others = false;
    ::setpwent();
    while (const struct passwd* pw = ::getpwent())
        others = others || (pw->pw_gid == 0 && pw->pw_uid != 0);
    ::endpwent();
    return !others;
}

// A tree made as root: the program folder <base>/way/home and what is below it.
class LibraryTree {
  public:
    LibraryTree() {
        EXPECT_EQ(::chmod(dir.path.c_str(), 0755), 0);
        folder(way, 0755, 0, 0);
    }

    void folder(const std::string& path, mode_t mode, uid_t uid, gid_t gid) {
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
        own(path, mode, uid, gid);
    }
    void library(const std::string& path, mode_t mode, uid_t uid) {
        ASSERT_TRUE(std::filesystem::copy_file(RAVOLT_SAMPLE_PROPS, path)) << path;
        own(path, mode, uid, uid);
    }
    void own(const std::string& path, mode_t mode, uid_t uid, gid_t gid) {
        ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
        ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
    }
    void link(const std::string& target, const std::string& path, uid_t uid) {
        ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
        ASSERT_EQ(::lchown(path.c_str(), uid, uid), 0) << path;
    }
    void aclWrite(const std::string& path, uid_t user) {
        const int err = support::giveWriteThroughAccessList(path, user);
        ASSERT_EQ(err, 0) << path << ": " << std::strerror(err);
    }
    // The player's 0755 tree, the library of the `libraryOwner`.
    void playersTree(uid_t libraryOwner = kPlayer) {
        folder(home, 0755, kPlayer, 0);
        folder(home + "/plugin", 0755, kPlayer, 0);
        folder(tools, 0755, kPlayer, 0);
        library(lib, 0755, libraryOwner);
    }

    // In the child, as root: the databases with the lines of `users`; "" when they are there,
    // else why not, starting "no user database of the test's own".
    std::string bindUserDatabase() const {
        std::string passwd = support::fileText("/etc/passwd"),
                    group = support::fileText("/etc/group");
        for (const std::string& u : users) {
            const auto bar = u.find('|');
            passwd += u.substr(0, bar) + "\n";
            if (bar + 1 < u.size())
                group += u.substr(bar + 1) + "\n";
        }
        const std::string passwdCopy = dir.path + "/passwd", groupCopy = dir.path + "/group";
        { std::ofstream(passwdCopy) << passwd; }
        { std::ofstream(groupCopy) << group; }
        if (::chmod(passwdCopy.c_str(), 0644) != 0 || ::chmod(groupCopy.c_str(), 0644) != 0 ||
            ::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(passwdCopy.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(groupCopy.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0)
            return std::string("no user database of the test's own: ") + std::strerror(errno);
        return {};
    }

    // What the loader says as the player: "loaded", or why the library is refused.
    std::string loadAsPlayer() const {
        return support::childSays([&]() -> std::string {
            if (!users.empty()) {
                if (std::string why = bindUserDatabase(); !why.empty())
                    return why;
            }
            const bool asPlayer = ::setgroups(0, nullptr) == 0 &&
                                  ::setresgid(kPlayer, kPlayer, kPlayer) == 0 &&
                                  ::setresuid(kPlayer, kPlayer, kPlayer) == 0;
            if (!asPlayer)
                return "could not become uid " + std::to_string(kPlayer);
            platform::PropsPluginLoader& loader = platform::PropsPluginLoader::system();
            const platform::PropsLibraryFile file = loader.find(home);
            return !file.found           ? "refused: " + file.refused
                   : loader.create(file) ? "loaded"
                                         : "found, not created";
        });
    }

    // Lines added to the user database and the group database, as "passwd line|group line",
    // for the loader as the player only: a mount namespace of the child's own binds copies over
    // /etc/passwd and /etc/group.
    std::vector<std::string> users;

    const support::TempDir dir{"ravolt-props-owners"};
    const std::string way = dir.path + "/way", home = way + "/home", tools = home + "/plugin/tools",
                      lib = tools + "/props.so", theirs = dir.path + "/theirs",
                      shared = dir.path + "/shared";
};

struct Row {
    const char* name;
    std::function<void(LibraryTree&)> setUp;
    std::function<std::string(const LibraryTree&)> said;
};

// The rows that could not run (no user database of their own could be made), said.
std::string runRows(const std::vector<Row>& rows) {
    std::string notRun;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LibraryTree tree;
        row.setUp(tree);
        if (::testing::Test::HasFatalFailure())
            return notRun;
        const std::string said = tree.loadAsPlayer();
        if (said.starts_with("no user database of the test's own")) {
            notRun += std::string(notRun.empty() ? "" : "; ") + row.name + ": " + said;
            continue;
        }
        EXPECT_EQ(said, row.said(tree));
    }
    return notRun;
}

// The player in the user database, with a private group of its own (a group of the player's id
// that lists no members); `alsoOwnBy` has that group as their own too.
void playerWithPrivateGroup(LibraryTree& t, std::optional<uid_t> alsoOwnBy = std::nullopt) {
    const std::string player = std::to_string(kPlayer);
    t.users.push_back("ravolt-player:x:" + player + ":" + player +
                      "::/:/bin/false|ravolt-player:x:" + player + ":");
    if (alsoOwnBy)
        t.users.push_back("ravolt-other:x:" + std::to_string(*alsoOwnBy) + ":" + player +
                          "::/:/bin/false|");
}

// Root's tree, its plugin/tools writable by the player's private group.
void rootsToolsOfThePlayersGroup(LibraryTree& t) {
    t.folder(t.home, 0755, 0, 0);
    t.folder(t.home + "/plugin", 0755, 0, 0);
    t.folder(t.tools, 0775, 0, kPlayer);
    t.library(t.lib, 0755, 0);
}

// The player's tree, with write for the other user in the access list of `folder` (of mode `mode`).
Row accessListRow(const char* name, const std::string LibraryTree::*folder, mode_t mode) {
    return {name,
            [=](LibraryTree& t) {
                t.playersTree();
                ASSERT_EQ(::chmod((t.*folder).c_str(), mode), 0);
                t.aclWrite(t.*folder, kOther);
            },
            [=](const LibraryTree& t) {
                return "refused: " + t.*folder + " is writable by another user (" + kOtherUid +
                       ") through its access list";
            }};
}

// Another user's library, or one another user could change, is never loaded; the line says what is
// at fault and why.
TEST(PropsLibraryOwners, ALibraryAnotherUserCanChangeIsNotLoaded) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's folders and files are made, and looked at as the player, "
                        "only by root (chown, setuid)";
    const std::optional<gid_t> tty = groupOfNobody("tty");
    std::vector<Row> rows = {
        {"plugin/tools open to all",
         [](LibraryTree& t) {
             t.playersTree(kOther);
             ASSERT_EQ(::chmod(t.tools.c_str(), 0777), 0);
         },
         [](const LibraryTree& t) {
             return "refused: " + t.tools + " is writable by other users";
         }},
        {"props.so writable by all",
         [](LibraryTree& t) {
             t.playersTree();
             ASSERT_EQ(::chmod(t.lib.c_str(), 0666), 0);
         },
         [](const LibraryTree& t) { return "refused: " + t.lib + " is writable by other users"; }},
        {"plugin/tools the player's link into the other user's folder",
         [](LibraryTree& t) {
             t.folder(t.home, 0755, kPlayer, 0);
             t.folder(t.home + "/plugin", 0755, kPlayer, 0);
             t.folder(t.theirs, 0755, kOther, kOther);
             t.library(t.theirs + "/props.so", 0755, kOther);
             t.link(t.theirs, t.tools, kPlayer);
         },
         [](const LibraryTree& t) {
             return "refused: " + t.tools + " -> " + t.theirs + " belongs to another user (" +
                    kOtherUid + ")";
         }},
        {"props.so the player's link to the other user's file",
         [](LibraryTree& t) {
             t.folder(t.home, 0755, kPlayer, 0);
             t.folder(t.home + "/plugin", 0755, kPlayer, 0);
             t.folder(t.tools, 0755, kPlayer, 0);
             t.folder(t.shared, 0755, 0, 0);
             t.library(t.shared + "/props.so", 0755, kOther);
             t.link(t.shared + "/props.so", t.lib, kPlayer);
         },
         [](const LibraryTree& t) {
             return "refused: " + t.lib + " -> " + t.shared +
                    "/props.so belongs to another user (" + kOtherUid + ")";
         }},
        accessListRow("a 0700 program folder whose access list gives the other user write",
                      &LibraryTree::home, 0700),
        accessListRow("a folder on the way whose access list gives the other user write",
                      &LibraryTree::way, 0755),
        {"plugin/ writable by a group the databases do not know",
         [](LibraryTree& t) {
             t.playersTree();
             ASSERT_EQ(::chown((t.home + "/plugin").c_str(), kPlayer, kUnknownGroup), 0);
             ASSERT_EQ(::chmod((t.home + "/plugin").c_str(), 0775), 0);
         },
         [](const LibraryTree& t) {
             return "refused: " + t.home + "/plugin is writable by its group (gid " +
                    std::to_string(kUnknownGroup) + "), which the system does not know";
         }},
    };
    if (tty)
        rows.push_back({"plugin/tools writable by group tty, nobody's own group",
                        [gid = *tty](LibraryTree& t) {
                            t.playersTree();
                            ASSERT_EQ(::chown(t.tools.c_str(), kPlayer, gid), 0);
                            ASSERT_EQ(::chmod(t.tools.c_str(), 0775), 0);
                        },
                        [gid = *tty](const LibraryTree& t) {
                            return "refused: " + t.tools + " is writable by its group (gid " +
                                   std::to_string(gid) +
                                   "), which lists no members and is no user's own group";
                        }});
    rows.push_back(
        {"root's plugin/tools writable by the player's private group, which is "
         "another user's own group too",
         [](LibraryTree& t) {
             playerWithPrivateGroup(t, kOther);
             rootsToolsOfThePlayersGroup(t);
         },
         [](const LibraryTree& t) {
             return "refused: " + t.tools + " is writable by its group (gid " +
                    std::to_string(kPlayer) + "), which has another user in it (" + kOtherUid + ")";
         }});
    const std::string notRun = runRows(rows);
    if (!notRun.empty())
        GTEST_SKIP() << notRun;
    if (!tty)
        GTEST_SKIP()
            << "group tty lists members or is a user's own group here: its row did not run";
}

// The player's own tree, root's, and a folder root's own group may write are loaded.
TEST(PropsLibraryOwners, ALibraryOnlyThePlayerOrRootCanChangeIsLoaded) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a tree is looked at as the player only by root (chown, setuid)";
    const auto loaded = [](const LibraryTree&) { return std::string("loaded"); };
    std::vector<Row> rows = {
        {"the player's own 0755 tree", [](LibraryTree& t) { t.playersTree(); }, loaded},
        {"root's tree",
         [](LibraryTree& t) {
             t.folder(t.home, 0755, 0, 0);
             t.folder(t.home + "/plugin", 0755, 0, 0);
             t.folder(t.tools, 0755, 0, 0);
             t.library(t.lib, 0755, 0);
         },
         loaded},
        {"the player's own link to a folder of its own",
         [](LibraryTree& t) {
             t.folder(t.home, 0755, kPlayer, 0);
             t.folder(t.home + "/plugin", 0755, kPlayer, 0);
             t.folder(t.home + "/real", 0755, kPlayer, 0);
             t.library(t.home + "/real/props.so", 0755, kPlayer);
             t.link("../real", t.tools, kPlayer);
         },
         loaded},
    };
    // Root and the player alone may change it.
    rows.push_back({"root's plugin/tools writable by the player's private group",
                    [](LibraryTree& t) {
                        playerWithPrivateGroup(t);
                        rootsToolsOfThePlayersGroup(t);
                    },
                    loaded});
    const bool rootsOwn = rootsGroupIsItsOwn();
    if (rootsOwn)
        rows.push_back({"root's plugin/ its own group may write",
                        [](LibraryTree& t) {
                            t.folder(t.home, 0755, 0, 0);
                            t.folder(t.home + "/plugin", 0775, 0, 0);
                            t.folder(t.tools, 0755, 0, 0);
                            t.library(t.lib, 0755, 0);
                        },
                        loaded});
    const std::string notRun = runRows(rows);
    if (!notRun.empty())
        GTEST_SKIP() << notRun;
    if (!rootsOwn)
        GTEST_SKIP() << "root's group lists members or is another user's own group here: the "
                        "row of a group-writable folder did not run";
}

}  // namespace
