#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
