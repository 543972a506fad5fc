#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

// A file from outside is read only when it is a regular file within its cap: a FIFO does not
// block, an endless device is not read, a folder is refused.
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
    for (const auto& row : rows) EXPECT_EQ(readFile(row.path).has_value(), row.read) << row.path;
    EXPECT_EQ(readFile(large, big.size())->size(), big.size()) << "a larger cap takes it";
}

// A link at a file's name reads as no file, whatever it points to; the folders on the way are
// still followed.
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
        EXPECT_FALSE(readFile(link));
        EXPECT_FALSE(readFileHead(link, 4));
        EXPECT_EQ(openRegularFile(link), -1);
        EXPECT_FALSE(fileExists(link));
        EXPECT_FALSE(IsFileNamed(link, "info.qv"));
    }
    const std::string through = joinPath(folderLink, "info.qv");
    const auto bytes = readFile(through);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "[juNum:2]");
    EXPECT_TRUE(fileExists(through));
}
