#include "platform/files.h"

#include <dlfcn.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "support/access_list.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// While set, the user database as getpwent_r reads it: this user, with this group as their own,
// and then a read that fails (EIO).
std::optional<gid_t> failingUserDatabase;
int failingUserDatabaseReads = 0;

}  // namespace

// The test program's own getpwent_r, which the rule's reader calls: the system's, unless a test
// has the database fail.
extern "C" int getpwent_r(struct passwd* pw, char* buf, size_t size, struct passwd** result) {
    using Real = int (*)(struct passwd*, char*, size_t, struct passwd**);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "getpwent_r"));
    if (!failingUserDatabase)
        return real(pw, buf, size, result);
    *result = nullptr;
    if (failingUserDatabaseReads++ > 0 || size < 32)
        return EIO;
    std::strcpy(buf, "ravolt-test");
    *pw = {};
    pw->pw_name = buf;
    pw->pw_passwd = buf + std::strlen(buf);
    pw->pw_gecos = pw->pw_dir = pw->pw_shell = pw->pw_passwd;
    pw->pw_uid = ::geteuid();
    pw->pw_gid = *failingUserDatabase;
    *result = pw;
    return 0;
}

TEST(Files, JoinsBackslashPaths) {
    EXPECT_EQ(joinPath("/opt/ravolt", "\\..\\common\\music\\x.wav"),
              "/opt/ravolt/../common/music/x.wav");
    EXPECT_EQ(joinPath("/opt/ravolt/", "info.qv"), "/opt/ravolt/info.qv");
}

TEST(Files, AcceptsOnlyPlainNames) {
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"a.gif", true}, {"A_b-1.xml", true}, {"", false},    {".hidden", false},
                 {"../x", false}, {"a/b", false},      {"a b", false}, {"名.gif", false}};
    for (auto& c : cases) EXPECT_EQ(isPlainFileName(c.name), c.ok) << c.name;
}

TEST(Files, ProgramFolderFollowsTheOverride) {
    setenv("RAVOLT_HOME", "/tmp/somewhere", 1);
    EXPECT_EQ(programFolder(), "/tmp/somewhere");
    unsetenv("RAVOLT_HOME");
    EXPECT_FALSE(programFolder().empty());
}

TEST(Files, IsFileNamedComparesTheExactName) {
    std::string dir = testing::TempDir();
    std::string path = joinPath(dir, "Info.qv");
    ASSERT_TRUE(writeFile(path, "x", 1));
    EXPECT_TRUE(IsFileNamed(path, "Info.qv"));
    EXPECT_FALSE(IsFileNamed(path, "info.qv"));
    EXPECT_FALSE(IsFileNamed(joinPath(dir, "missing.qv"), "missing.qv"));
    EXPECT_FALSE(IsFileNamed(dir, dir));
    removeFile(path);
}

// A file is read only when it is a regular file within its cap, whatever its origin: a FIFO
// does not block, an endless device is not read, a folder is refused.
TEST(Files, ReadsOnlyRegularFilesWithinTheirCap) {
    const support::TempDir made("ravolt-files");
    const std::string& dir = made.path;
    const std::string regular = joinPath(dir, "a.xml"), fifo = joinPath(dir, "fifo.xml"),
                      zero = joinPath(dir, "zero.xml"), folder = joinPath(dir, "folder.xml"),
                      large = joinPath(dir, "large.xml");
    ASSERT_TRUE(writeFile(regular, "<a/>", 4));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string big(kMaxTextFileBytes + 1, 'x');
    ASSERT_TRUE(writeFile(large, big.data(), big.size()));
    struct Row {
        std::string path;
        bool read;
    } rows[] = {{regular, true}, {fifo, false},  {zero, false},
                {folder, false}, {large, false}, {joinPath(dir, "missing.xml"), false}};
    for (FileOrigin origin : {FileOrigin::Own, FileOrigin::Installed}) {
        for (const auto& row : rows)
            EXPECT_EQ(readFile(row.path, origin).has_value(), row.read) << row.path;
        EXPECT_EQ(readFile(large, origin, big.size())->size(), big.size())
            << "a larger cap takes it";
    }
}

// A link at the name of an own file reads as no file, whatever it points to; the folders on the
// way are still followed.
TEST(Files, ALinkAtTheNameReadsAsNoFile) {
    const support::TempDir made("ravolt-files");
    const std::string& dir = made.path;
    const std::string outside = joinPath(dir, "outside.qv"), link = joinPath(dir, "info.qv"),
                      folderLink = joinPath(dir, "via");
    ASSERT_TRUE(writeFile(outside, "[juNum:1]", 9));
    ASSERT_EQ(::mkdir(joinPath(dir, "real").c_str(), 0700), 0);
    ASSERT_TRUE(writeFile(joinPath(dir, "real/info.qv"), "[juNum:2]", 9));
    ASSERT_EQ(::symlink("real", folderLink.c_str()), 0);
    struct Row {
        const char* name;
        std::string target;
    } rows[] = {{"to a file", outside}, {"relative", "outside.qv"}, {"dangling", "missing.qv"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ::unlink(link.c_str());
        ASSERT_EQ(::symlink(row.target.c_str(), link.c_str()), 0);
        EXPECT_FALSE(readFile(link, FileOrigin::Own));
        EXPECT_FALSE(readFileHead(link, FileOrigin::Own, 4));
        EXPECT_EQ(openRegularFile(link, FileOrigin::Own), -1);
        EXPECT_FALSE(fileExists(link, FileOrigin::Own));
        EXPECT_FALSE(IsFileNamed(link, "info.qv"));
    }
    const std::string through = joinPath(folderLink, "info.qv");
    const auto bytes = readFile(through, FileOrigin::Own);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "[juNum:2]");
    EXPECT_TRUE(fileExists(through, FileOrigin::Own));
}

// Data others installed is read through a link at its name, as any program reads its data; what
// the link leads to must still be a regular file. For an own file the same links read as no file.
TEST(Files, InstalledDataIsReadThroughLinks) {
    const support::TempDir made("ravolt-files");
    const std::string& dir = made.path;
    const std::string data = joinPath(dir, "data.wav"), link = joinPath(dir, "sound.wav");
    ASSERT_TRUE(writeFile(data, "RIFF", 4));
    ASSERT_EQ(::symlink("data.wav", joinPath(dir, "chain.wav").c_str()), 0);
    ASSERT_EQ(::mkdir(joinPath(dir, "folder").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(joinPath(dir, "fifo").c_str(), 0600), 0);
    struct Row {
        const char* name;
        std::string target;
        bool read;  // as installed data
    } rows[] = {{"to a file", data, true},
                {"relative", "data.wav", true},
                {"to a link to a file", "chain.wav", true},
                {"dangling", "missing.wav", false},
                {"to a folder", "folder", false},
                {"to a FIFO", "fifo", false},
                {"to an endless device", "/dev/zero", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ::unlink(link.c_str());
        ASSERT_EQ(::symlink(row.target.c_str(), link.c_str()), 0);
        const auto bytes = readFile(link, FileOrigin::Installed);
        EXPECT_EQ(bytes, row.read ? std::optional(std::vector<std::uint8_t>{'R', 'I', 'F', 'F'})
                                  : std::nullopt);
        EXPECT_EQ(readFileHead(link, FileOrigin::Installed, 2).has_value(), row.read);
        EXPECT_EQ(fileExists(link, FileOrigin::Installed), row.read);
        const int fd = openRegularFile(link, FileOrigin::Installed);
        EXPECT_EQ(fd >= 0, row.read);
        if (fd >= 0)
            ::close(fd);
        EXPECT_FALSE(readFile(link, FileOrigin::Own));
        EXPECT_FALSE(fileExists(link, FileOrigin::Own));
    }
}

// A folder is made as `mkdir -p` makes it (empty and "." parts, "..", the user's own links
// followed), each missing folder closed to others; what keeps it from being made is named.
TEST(Files, MakesAFolderWithTheFoldersMissingAboveIt) {
    const support::TempDir dir("ravolt-makefolders");
    const std::string at = dir.path;
    std::filesystem::create_directory(at + "/there");
    std::filesystem::create_directory(at + "/elsewhere");
    ASSERT_EQ(::symlink((at + "/elsewhere").c_str(), (at + "/own-link").c_str()), 0);
    { std::ofstream(at + "/file") << "x"; }
    struct Row {
        std::string path;
        std::string why;                // "" when made
        std::vector<std::string> made;  // the folders made, each 0700
    } rows[] = {
        {at + "/a/b/c", "", {at + "/a", at + "/a/b", at + "/a/b/c"}},
        {at + "/d//e/./f/", "", {at + "/d", at + "/d/e", at + "/d/e/f"}},
        {at + "/there/../g", "", {at + "/g"}},
        {at + "/own-link/h", "", {at + "/elsewhere/h"}},
        {at + "/there", "", {}},  // left as it was (0755)
        {at + "/file/i", "cannot be made: " + at + "/file is not a folder (a link or a file)", {}},
        {at + "/file", "is not a folder (a link or a file)", {}},
        {at + "/own-link", "", {}},  // the user's own link to a folder is that folder
    };
    ASSERT_EQ(::chmod((at + "/there").c_str(), 0755), 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(programFolderProblem(row.path, true), row.why);
        for (const std::string& folder : row.made) {
            struct stat st {};
            ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
            EXPECT_TRUE(S_ISDIR(st.st_mode)) << folder;
            EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
        }
    }
    struct stat there {};
    ASSERT_EQ(::stat((at + "/there").c_str(), &there), 0);
    EXPECT_EQ(there.st_mode & 0777, 0755u);
}

namespace {

// A group with a member other than this user and root: the own group of another user's entry,
// and the first such member, as the rule finds it (listed members first).
std::optional<std::pair<gid_t, uid_t>> anotherUsersGroup() {
    const auto ours = [](uid_t uid) { return uid == 0 || uid == ::geteuid(); };
    std::optional<gid_t> gid;
    ::setpwent();
    while (const struct passwd* pw = ::getpwent())
        if (!ours(pw->pw_uid)) {
            gid = pw->pw_gid;
            break;
        }
    ::endpwent();
    if (!gid)
        return std::nullopt;
    if (const struct group* gr = ::getgrgid(*gid))
        for (char** name = gr->gr_mem; *name != nullptr; ++name)
            if (const struct passwd* pw = ::getpwnam(*name); pw != nullptr && !ours(pw->pw_uid))
                return std::pair{*gid, pw->pw_uid};
    ::setpwent();
    std::optional<std::pair<gid_t, uid_t>> found;
    while (const struct passwd* pw = ::getpwent())
        if (pw->pw_gid == *gid && !ours(pw->pw_uid)) {
            found = std::pair{*gid, pw->pw_uid};
            break;
        }
    ::endpwent();
    return found;
}

}  // namespace

// The program folder, made or found, is used only when it is this user's and nobody else can
// write it, reached through folders nobody but this user or root can change (or sticky ones of
// theirs, as /tmp) and links that are this user's or root's or stand in a folder nobody else can
// change. A refusal names the folder at fault and what to do. Another user's files are made
// where a file can be given to another user: as root.
TEST(Files, AProgramFolderIsUsedOnlyWhenNobodyElseCanChangeIt) {
    const bool root = ::geteuid() == 0;
    const support::TempDir dir("ravolt-programfolder");
    const std::string at = dir.path;
    const std::string elsewhere = "set RAVOLT_HOME to another folder";
    auto folder = [](const std::string& path, mode_t mode, uid_t uid = ::geteuid(),
                     gid_t gid = ::getegid()) {
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
        ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
        ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
    };
    auto link = [](const std::string& target, const std::string& path, uid_t uid) {
        ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
        ASSERT_EQ(::lchown(path.c_str(), uid, uid), 0) << path;
    };
    const auto theirGroup = anotherUsersGroup();
    struct Row {
        const char* name;
        std::function<void()> setUp;
        std::string path;
        std::string why;  // "" when used
        bool rootOnly = false;
    };
    const std::string sticky = at + "/sticky", open = at + "/open", theirs = at + "/theirs",
                      rootOnly = at + "/root-only";
    std::vector<Row> rows = {
        {"another user's folder found in a sticky folder",
         [&] {
             folder(sticky, 01777, 0, 0);
             folder(sticky + "/home", 0777, 5001, 5001);
         },
         sticky + "/home", "belongs to another user (uid 5001): " + elsewhere, true},
        {"a folder of this user's that others can write", [&] { folder(at + "/mine", 0777); },
         at + "/mine", "is writable by other users: chmod go-w " + at + "/mine, or " + elsewhere},
        {"a folder on the way that others can write",
         [&] {
             folder(open, 0777);
             folder(open + "/home", 0700);
         },
         open + "/home",
         "cannot be used: " + open + " is writable by other users: chmod go-w " + open + ", or " +
             elsewhere},
        {"a folder yet to be made below one that others can write", [] {}, open + "/new/home",
         "cannot be made: " + open + " is writable by other users: chmod go-w " + open + ", or " +
             elsewhere},
        {"another user's folder on the way",
         [&] {
             folder(theirs, 0755, 5001, 5001);
             folder(theirs + "/home", 0700);
         },
         theirs + "/home",
         "cannot be used: " + theirs + " belongs to another user (uid 5001): " + elsewhere, true},
        {"another user's link in a sticky folder",
         [&] {
             folder(at + "/real", 0700);
             folder(at + "/real/home", 0700);
             link(at + "/real", sticky + "/link", 5001);
         },
         sticky + "/link/home",
         "cannot be used: " + sticky +
             "/link is a link of another user (uid 5001), which is not followed: " + elsewhere,
         true},
        {"another user's link in a sticky folder, to a folder yet to be made (unseen past it)",
         [] {}, sticky + "/link/new",
         "cannot be used: " + sticky +
             "/link is a link of another user (uid 5001), which is not followed: " + elsewhere,
         true},
        {"another user's link in a folder only root can write",
         [&] {
             folder(rootOnly, 0755, 0, 0);
             folder(at + "/proj", 0700);
             folder(at + "/proj/base", 0700);
             link(at + "/proj", rootOnly + "/link", 1000);
         },
         rootOnly + "/link/base", "", true},
    };
    const struct group* tty = ::getgrnam("tty");
    if (tty != nullptr && tty->gr_mem[0] == nullptr && ::getpwuid(0)->pw_gid != tty->gr_gid)
        rows.push_back({"a folder of this user's its group tty, listing nobody, can write",
                        [&, gid = tty->gr_gid] { folder(at + "/tty", 0770, ::geteuid(), gid); },
                        at + "/tty",
                        "is writable by its group (gid " + std::to_string(tty->gr_gid) +
                            "), which lists no members and is no user's own group: chmod go-w " +
                            at + "/tty, or " + elsewhere,
                        true});
    const gid_t unknown = support::unusedId(4343);
    rows.push_back({"a folder of this user's a group the system does not know can write",
                    [&] { folder(at + "/unknown", 0770, ::geteuid(), unknown); }, at + "/unknown",
                    "is writable by its group (gid " + std::to_string(unknown) +
                        "), which the system does not know: chmod go-w " + at + "/unknown, or " +
                        elsewhere,
                    true});
    if (theirGroup)
        rows.push_back({"a folder of this user's that another's group can write",
                        [&] { folder(at + "/grouped", 0770, ::geteuid(), theirGroup->first); },
                        at + "/grouped",
                        "is writable by its group (gid " + std::to_string(theirGroup->first) +
                            "), which has another user in it (uid " +
                            std::to_string(theirGroup->second) + "): chmod go-w " + at +
                            "/grouped, or " + elsewhere,
                        true});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.rootOnly && !root) {
            std::cout << "[  SKIPPED ] " << row.name << ": needs root (chown)\n";
            continue;
        }
        row.setUp();
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(programFolderProblem(row.path, true), row.why);
    }
    EXPECT_FALSE(std::filesystem::exists(at + "/real/new")) << "nothing made through the link";
    EXPECT_FALSE(std::filesystem::exists(open + "/new")) << "nothing made below the open folder";
    if (!root)
        GTEST_SKIP() << "another user's folders and links can be made only by root (chown)";
}

// Write that an access list gives another user is another user's write, whatever the owning
// group: `chmod go-w` takes it away with the list's mask.
TEST(Files, AProgramFolderWhoseAccessListGivesAnotherUserWriteIsRefused) {
    const support::TempDir dir("ravolt-programfolder");
    const std::string home = dir.path + "/home";
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    if (const int err = support::giveWriteThroughAccessList(home, 5001); err == ENOTSUP)
        GTEST_SKIP() << "the temporary folder's file system keeps no access lists";
    else
        ASSERT_EQ(err, 0) << std::strerror(err);
    EXPECT_EQ(programFolderProblem(home, true),
              "is writable by another user (uid 5001) through its access list: chmod go-w " + home +
                  ", or set RAVOLT_HOME to another folder");
    ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
    EXPECT_EQ(programFolderProblem(home, true), "");
}

// A folder used in one game and replaced by another user's before the next is refused then.
TEST(Files, AProgramFolderReplacedBetweenTwoGamesIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's folder can be made only by root (chown)";
    const support::TempDir dir("ravolt-programfolder");
    const std::string home = dir.path + "/home";
    EXPECT_EQ(programFolderProblem(home, true), "");
    ASSERT_EQ(::rename(home.c_str(), (home + "-moved").c_str()), 0);
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::chown(home.c_str(), 5001, 5001), 0);
    EXPECT_EQ(programFolderProblem(home, true),
              "belongs to another user (uid 5001): set RAVOLT_HOME to another folder");
}

// A folder of root's that nobody else can write is used by another user too: nobody but root can
// change it (the folder of a client installed by root).
TEST(Files, AProgramFolderOfRootsIsUsed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder of root's is looked at as another user only by root (setuid)";
    const support::TempDir dir("ravolt-programfolder");
    const std::string installed = dir.path + "/installed";
    ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(installed.c_str(), 0755), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool asOther = ::setgroups(0, nullptr) == 0 && ::setresgid(5001, 5001, 5001) == 0 &&
                             ::setresuid(5001, 5001, 5001) == 0;
        if (!asOther)
            ::_exit(2);
        const std::string why = programFolderProblem(installed, false);
        if (!why.empty())
            std::cerr << why << "\n";
        ::_exit(why.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not become uid 5001; 1: refused (said above)";
}

// A group that has nobody but this user in it may write the folder: the own group many systems
// give each user, with a umask of 002.
TEST(Files, AProgramFolderItsOwnGroupCanWriteIsUsed) {
    const gid_t own = ::getegid();
    if (const struct group* gr = ::getgrgid(own); gr == nullptr || gr->gr_mem[0] != nullptr)
        GTEST_SKIP() << "this user's group (gid " << own << ") lists members";
    bool others = false;
    ::setpwent();
    while (const struct passwd* pw = ::getpwent())
        others = others || (pw->pw_gid == own && pw->pw_uid != ::geteuid() && pw->pw_uid != 0);
    ::endpwent();
    if (others)
        GTEST_SKIP() << "another user has this user's group (gid " << own << ") as their own";
    const support::TempDir dir("ravolt-programfolder");
    const std::string home = dir.path + "/home";
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(home.c_str(), 0770), 0);
    EXPECT_EQ(programFolderProblem(home, true), "");
}

// A group whose members cannot all be read from the user database is not taken as one only this
// user is in: the read that fails ends the scan, and the folder is refused, saying so.
TEST(Files, AGroupWhoseMembersCannotBeReadIsNotTaken) {
    const gid_t own = ::getegid();
    if (const struct group* gr = ::getgrgid(own); gr == nullptr || gr->gr_mem[0] != nullptr)
        GTEST_SKIP() << "this user's group (gid " << own << ") lists members";
    const support::TempDir dir("ravolt-programfolder");
    const std::string home = dir.path + "/home";
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(home.c_str(), 0770), 0);
    failingUserDatabase = own;
    failingUserDatabaseReads = 0;
    const std::string why = programFolderProblem(home, true);
    failingUserDatabase.reset();
    EXPECT_GE(failingUserDatabaseReads, 2) << "the database was read past this user's entry";
    EXPECT_EQ(why, "is writable by its group (gid " + std::to_string(own) +
                       "), whose members cannot be read: " + std::strerror(EIO) + ": chmod go-w " +
                       home + ", or set RAVOLT_HOME to another folder");
}

// The file being written is open to nobody but its owner while it exists under its unfinished
// name, whatever the umask or a default access list of the folder would give; it gets its mode
// once written.
TEST(Files, TheUnfinishedFileIsClosedToOthersWhileItIsWritten) {
    const support::TempDir dir("ravolt-unfinished");
    const uid_t other = support::unusedId(5001);
    struct Row {
        const char* name;
        mode_t umask;
        bool defaultAccessList;       // the folder's gives another user write
        std::optional<mode_t> old;    // the mode of a file already at the name
        std::optional<mode_t> given;  // the mode asked for
        mode_t final;
    };
    const Row rows[] = {
        {"a new file, umask 000", 0, false, std::nullopt, std::nullopt, 0666},
        {"a new file of a given mode, umask 000", 0, false, std::nullopt, 0755, 0755},
        {"a file keeping its mode 0666, umask 000", 0, false, 0666, std::nullopt, 0666},
        {"a new file, umask 022", 022, false, std::nullopt, std::nullopt, 0644},
        {"a new file of a given mode, a default access list", 022, true, std::nullopt, 0755, 0755},
        {"a new file, a default access list", 022, true, std::nullopt, std::nullopt, 0644},
    };
    std::string notRun;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string folder = dir.path + "/" + std::to_string(&row - rows);
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        if (row.defaultAccessList) {
            if (const int err = support::giveWriteByDefaultAccessList(folder, other); err != 0) {
                notRun += std::string(row.name) + ": " + std::strerror(err) + "; ";
                continue;
            }
        }
        const std::string path = folder + "/file";
        if (row.old) {
            { std::ofstream(path) << "old"; }
            ASSERT_EQ(::chmod(path.c_str(), *row.old), 0);
        }
        std::vector<std::string> seen;
        setUnfinishedHook([&](const std::string& temp) {
            struct stat st {};
            ASSERT_EQ(::lstat(temp.c_str(), &st), 0);
            seen.push_back(temp);
            EXPECT_EQ(st.st_mode & 077, 0u) << std::oct << (st.st_mode & 07777);
        });
        const mode_t before = ::umask(row.umask);
        const bool written =
            row.given ? writeFile(path, "new", 3, *row.given) : writeFile(path, "new", 3);
        ::umask(before);
        setUnfinishedHook(nullptr);
        ASSERT_TRUE(written) << std::strerror(errno);
        EXPECT_EQ(seen.size(), 1u);
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, row.final) << std::oct << (st.st_mode & 07777);
        EXPECT_EQ(support::fileText(path), "new");
    }
    if (!notRun.empty())
        GTEST_SKIP() << "no default access list here: " << notRun;
}
