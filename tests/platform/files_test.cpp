#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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
