// The program's loader as another user than root (a child process of uid 4242): the sample
// library is loaded only when nobody but that user or root can change the program folder,
// plugin/, plugin/tools/ or the library, through the mode, an access list, a group or a link.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/props_plugin.h"
#include "support/access_list.h"
#include "support/temp_dir.h"

namespace {

constexpr uid_t kPlayer = 4242;
constexpr uid_t kOther = 5001;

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

    // What the loader says as the player: "loaded", or why the library is refused.
    std::string loadAsPlayer() const {
        int out[2];
        if (::pipe(out) != 0)
            return "no pipe";
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(out[0]);
            const bool asPlayer = ::setgroups(0, nullptr) == 0 &&
                                  ::setresgid(kPlayer, kPlayer, kPlayer) == 0 &&
                                  ::setresuid(kPlayer, kPlayer, kPlayer) == 0;
            std::string said = "could not become uid 4242";
            if (asPlayer) {
                platform::PropsPluginLoader& loader = platform::PropsPluginLoader::system();
                const platform::PropsLibraryFile file = loader.find(home);
                said = !file.found           ? "refused: " + file.refused
                       : loader.create(file) ? "loaded"
                                             : "found, not created";
            }
            const ssize_t n = ::write(out[1], said.data(), said.size());
            ::_exit(n == static_cast<ssize_t>(said.size()) ? 0 : 1);
        }
        ::close(out[1]);
        std::string said;
        char buf[512];
        for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
            said.append(buf, static_cast<std::size_t>(n));
        ::close(out[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        return said;
    }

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

void runRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LibraryTree tree;
        row.setUp(tree);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(tree.loadAsPlayer(), row.said(tree));
    }
}

// The player's tree, with write for uid 5001 in the access list of `folder` (of mode `mode`).
Row accessListRow(const char* name, const std::string LibraryTree::*folder, mode_t mode) {
    return {name,
            [=](LibraryTree& t) {
                t.playersTree();
                ASSERT_EQ(::chmod((t.*folder).c_str(), mode), 0);
                t.aclWrite(t.*folder, kOther);
            },
            [=](const LibraryTree& t) {
                return "refused: " + t.*folder +
                       " is writable by another user (uid 5001) through its access list";
            }};
}

// uid 5001's library, or one uid 5001 could change, is never loaded; the line says what is at
// fault and why.
TEST(PropsLibraryOwners, ALibraryAnotherUserCanChangeIsNotLoaded) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's folders and files are made, and looked at as uid 4242, "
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
        {"plugin/tools the player's link into uid 5001's folder",
         [](LibraryTree& t) {
             t.folder(t.home, 0755, kPlayer, 0);
             t.folder(t.home + "/plugin", 0755, kPlayer, 0);
             t.folder(t.theirs, 0755, kOther, kOther);
             t.library(t.theirs + "/props.so", 0755, kOther);
             t.link(t.theirs, t.tools, kPlayer);
         },
         [](const LibraryTree& t) {
             return "refused: " + t.tools + " -> " + t.theirs +
                    " belongs to another user (uid 5001)";
         }},
        {"props.so the player's link to uid 5001's file",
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
                    "/props.so belongs to another user (uid 5001)";
         }},
        accessListRow("a 0700 program folder whose access list gives uid 5001 write",
                      &LibraryTree::home, 0700),
        accessListRow("a folder on the way whose access list gives uid 5001 write",
                      &LibraryTree::way, 0755),
        {"plugin/ writable by a group the databases do not know",
         [](LibraryTree& t) {
             t.playersTree();
             ASSERT_EQ(::chown((t.home + "/plugin").c_str(), kPlayer, 4343), 0);
             ASSERT_EQ(::chmod((t.home + "/plugin").c_str(), 0775), 0);
         },
         [](const LibraryTree& t) {
             return "refused: " + t.home +
                    "/plugin is writable by its group (gid 4343), which the system does not know";
         }},
    };
    if (::getgrgid(4343) != nullptr)
        rows.pop_back();
    if (tty)
        rows.push_back({"plugin/tools writable by group tty, nobody's own group",
                        [gid = *tty](LibraryTree& t) {
                            t.playersTree();
                            ASSERT_EQ(::chown(t.tools.c_str(), kPlayer, gid), 0);
                            ASSERT_EQ(::chmod(t.tools.c_str(), 0775), 0);
                        },
                        [gid = *tty](const LibraryTree& t) {
                            return "refused: " + t.tools + " is writable by its group (gid " +
                                   std::to_string(gid) + "), which is not its owner's own group";
                        }});
    runRows(rows);
    if (::getgrgid(4343) != nullptr)
        GTEST_SKIP() << "gid 4343 is known here: the row of an unknown group did not run";
    if (!tty)
        GTEST_SKIP()
            << "group tty lists members or is a user's own group here: its row did not run";
}

// The player's own tree, root's, and a folder root's own group may write are loaded.
TEST(PropsLibraryOwners, ALibraryOnlyThePlayerOrRootCanChangeIsLoaded) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a tree is looked at as uid 4242 only by root (chown, setuid)";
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
    runRows(rows);
    if (!rootsOwn)
        GTEST_SKIP() << "root's group lists members or is another user's own group here: the "
                        "row of a group-writable folder did not run";
}

}  // namespace
