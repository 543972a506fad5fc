#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

using namespace platform;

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
// Another user's link on the way is never followed (tried where a link can be given to another
// user: as root).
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
        EXPECT_EQ(makeFolders(row.path), row.why);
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
    if (::geteuid() == 0) {
        ASSERT_EQ(::symlink((at + "/elsewhere").c_str(), (at + "/their-link").c_str()), 0);
        ASSERT_EQ(::lchown((at + "/their-link").c_str(), 4242, 4242), 0);
        EXPECT_EQ(makeFolders(at + "/their-link/j"),
                  "cannot be made: " + at +
                      "/their-link is a link of another user (uid 4242), which is not followed");
        EXPECT_FALSE(std::filesystem::exists(at + "/elsewhere/j"));
    }
}
