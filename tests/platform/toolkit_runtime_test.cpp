#include "platform/toolkit_runtime.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using support::ScopedEnv;

// Without XDG_RUNTIME_DIR (unset or empty), the toolkit's start sees a fresh empty folder of
// this user's, closed to others, in $TMPDIR; afterwards the variable is unset again and the
// folder gone, so nothing stays. A set one is left alone.
TEST(ToolkitRuntimeFolder, IsThereOnlyWhileTheToolkitStarts) {
    const support::TempDir tmp("ravolt-toolkit");
    const ScopedEnv tmpdir("TMPDIR", std::string(tmp.path).c_str());
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        const ScopedEnv runtime("XDG_RUNTIME_DIR", unset);
        std::string made;
        {
            const platform::ToolkitRuntimeFolder folder;
            made = folder.folder();
            ASSERT_FALSE(made.empty());
            EXPECT_EQ(std::filesystem::path(made).parent_path(), std::filesystem::path(tmp.path));
            ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
            EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), made);
            struct stat st {};
            ASSERT_EQ(::stat(made.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            EXPECT_EQ(st.st_uid, ::geteuid());
        }
        EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), nullptr);
        EXPECT_FALSE(std::filesystem::exists(made));
        EXPECT_TRUE(std::filesystem::is_empty(tmp.path));
    }
    const ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/4242");
    {
        const platform::ToolkitRuntimeFolder folder;
        EXPECT_TRUE(folder.folder().empty());
        EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), "/run/user/4242");
    }
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), "/run/user/4242");
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path));
}

// Where $TMPDIR takes no folder (not there, a file, a folder in which none can be made), the
// folder is made in /tmp: the toolkit would otherwise fall back on a lasting one of its own,
// as root at the file system's root.
void madeInTmpInstead(const std::string& tmpdir) {
    SCOPED_TRACE("TMPDIR=" + tmpdir);
    const ScopedEnv tmp("TMPDIR", tmpdir.c_str());
    const ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    std::string made;
    {
        const platform::ToolkitRuntimeFolder folder;
        made = folder.folder();
        EXPECT_EQ(folder.why(), "");
        ASSERT_EQ(std::filesystem::path(made).parent_path(), std::filesystem::path("/tmp"));
        ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
        EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), made);
        struct stat st {};
        ASSERT_EQ(::lstat(made.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(made));
}

TEST(ToolkitRuntimeFolder, IsMadeInTmpWhereTmpdirTakesNone) {
    const support::TempDir tmp("ravolt-toolkit");
    { std::ofstream file(tmp.path + "/file"); }
    for (const std::string& tmpdir :
         {tmp.path + "/missing", tmp.path + "/file", std::string("/proc")})
        madeInTmpInstead(tmpdir);
}

TEST(ToolkitRuntimeFolder, IsMadeInTmpWhereTmpdirIsClosed) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root makes folders in a folder of mode 0500";
    const support::TempDir tmp("ravolt-toolkit");
    ASSERT_EQ(::chmod(tmp.path.c_str(), 0500), 0);
    madeInTmpInstead(tmp.path);
    ::chmod(tmp.path.c_str(), 0700);
}

}  // namespace
