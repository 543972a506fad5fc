#include "platform/profile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/files.h"

using namespace platform;

namespace {

std::string makeTempDir() {
    std::string pattern = joinPath(testing::TempDir(), "profileXXXXXX");
    if (!mkdtemp(pattern.data()))
        return testing::TempDir();
    return pattern;
}

std::string slurp(const std::string& path) {
    auto bytes = readFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

void put(const std::string& path, const std::string& text) {
    ASSERT_TRUE(writeFile(path, text.data(), text.size()));
}

class Profile : public testing::Test {
  protected:
    std::string dir = makeTempDir();
    std::string path = joinPath(dir, "test.ini");
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string get(std::string_view s, std::string_view k) {
        auto v = readProfileValue(s, k, path);
        return v ? *v : "<none>";
    }
};

}  // namespace

TEST_F(Profile, FindsKeysWithoutRegardToCaseOrBlanks) {
    const std::string lines[] = {
        "; a comment",
        "top=outside any section",
        "[Alpha]",
        "key=value",
        "  Spaced Key  =   padded value \t",
        "empty=",
        "noequals",
        "[ beta ]",
        "k=b1",
        "[ALPHA]",
        "second=yes",
        "key=shadowed",
        "[\x81\x5D]",
        "\x81\x41=upper trail",  // ']' and 'A' as second bytes of GBK pairs
        "\x81\x61=lower trail",
    };
    struct Row {
        const char* section;
        const char* key;
        const char* want;
    };
    const Row rows[] = {
        {"Alpha", "key", "value"},
        {"aLPHA", "KEY", "value"},
        {"alpha", "spaced key", "padded value"},
        {" alpha ", " Spaced Key", "padded value"},
        {"alpha", "empty", ""},
        {"alpha", "second", "yes"},
        {"BETA", "k", "b1"},
        {"alpha", "missing", "<none>"},
        {"gamma", "key", "<none>"},
        {"", "top", "<none>"},
        {"alpha", "noequals", "<none>"},
        {"\x81\x5D", "\x81\x41", "upper trail"},
        {"\x81\x5D", "\x81\x61", "lower trail"},
    };
    for (const char* eol : {"\r\n", "\n"}) {
        std::string text;
        for (const auto& l : lines) text += l + std::string(eol);
        put(path, text);
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.section) + "/" + r.key + (eol[0] == '\r' ? " crlf" : " lf"));
            EXPECT_EQ(get(r.section, r.key), r.want);
        }
    }
    EXPECT_EQ(get("alpha", "key"), "value");
    EXPECT_EQ(readProfileValue("alpha", "key", joinPath(dir, "missing.ini")), std::nullopt);
}

TEST_F(Profile, BufferGetsAtMostSizeMinusOneBytesAndWholeCharacters) {
    put(path, "[s]\r\nascii=value\r\ngbk=\xD6\xD0\xCE\xC4\r\n");  // 中文
    struct Row {
        const char* key;
        std::size_t size;
        const char* def;
        const char* want;
    };
    const Row rows[] = {
        {"ascii", 100, "", "value"},  {"ascii", 4, "", "val"},
        {"ascii", 1, "", ""},         {"gbk", 5, "", "\xD6\xD0\xCE\xC4"},
        {"gbk", 4, "", "\xD6\xD0"},  // never half a character
        {"gbk", 2, "", ""},           {"missing", 100, "dflt  ", "dflt"},
        {"missing", 3, "dflt", "df"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.key) + " " + std::to_string(r.size));
        char buf[128];
        std::memset(buf, '#', sizeof buf);
        std::size_t n = getProfileString("S", r.key, r.def, buf, r.size, path);
        EXPECT_EQ(n, std::strlen(r.want));
        EXPECT_EQ(std::string(buf, n), r.want);
        EXPECT_EQ(buf[n], '\0');
        EXPECT_EQ(buf[n + 1], '#');  // the rest of the buffer is left as it was
    }
    char buf[8];
    EXPECT_EQ(getProfileString("s", "ascii", "x", buf, 0, path), 0u);
    EXPECT_EQ(getProfileString("s", "k", "dd", buf, sizeof buf, joinPath(dir, "none.ini")), 2u);
}

TEST_F(Profile, WriteCreatesReplacesAndDeletes) {
    struct Step {
        const char* section;
        std::optional<const char*> key;
        std::optional<const char*> value;
        const char* fileAfter;
    };
    const Step steps[] = {
        {"Hand", "one", "1", "[Hand]\r\none=1\r\n"},
        {"hand", "ONE", " 11 ", "[Hand]\r\none= 11 \r\n"},  // the file keeps its spelling
        {"HAND", "two", "2", "[Hand]\r\none= 11 \r\ntwo=2\r\n"},
        {"Other", "x", "y", "[Hand]\r\none= 11 \r\ntwo=2\r\n[Other]\r\nx=y\r\n"},
        {"hand", "three", "a\r\nb",
         "[Hand]\r\none= 11 \r\ntwo=2\r\nthree=a  b\r\n[Other]\r\nx=y\r\n"},
        {"Hand", "one", std::nullopt, "[Hand]\r\ntwo=2\r\nthree=a  b\r\n[Other]\r\nx=y\r\n"},
        {"Hand", "missing", std::nullopt, "[Hand]\r\ntwo=2\r\nthree=a  b\r\n[Other]\r\nx=y\r\n"},
        {"hand", std::nullopt, std::nullopt, "[Other]\r\nx=y\r\n"},
        {"nosuch", std::nullopt, std::nullopt, "[Other]\r\nx=y\r\n"},
        {"other", "x", std::nullopt, "[Other]\r\n"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.section) + "/" + s.key.value_or("(no key)"));
        std::optional<std::string_view> key, value;
        if (s.key)
            key = *s.key;
        if (s.value)
            value = *s.value;
        EXPECT_TRUE(writeProfileString(s.section, key, value, path));
        EXPECT_EQ(slurp(path), s.fileAfter);
    }
}

TEST_F(Profile, NewKeysGoAfterTheSectionsLastLineInTheFilesOwnLineBreaks) {
    put(path, "[a]\nk=1\n\n[b]\nz=9");
    EXPECT_TRUE(writeProfileString("A", "n", "2", path));
    EXPECT_TRUE(writeProfileString("b", "y", "8", path));
    EXPECT_TRUE(writeProfileString("c", "x", "7", path));
    EXPECT_EQ(slurp(path), "[a]\nk=1\nn=2\n\n[b]\nz=9\ny=8\n[c]\nx=7\n");
}

TEST_F(Profile, DeletingFromAMissingFileCreatesNothing) {
    EXPECT_TRUE(writeProfileString("s", "k", std::nullopt, path));
    EXPECT_TRUE(writeProfileString("s", std::nullopt, std::nullopt, path));
    EXPECT_FALSE(fileExists(path));
}

TEST_F(Profile, AnUnwritableFileReportsFailureAndChangesNothing) {
    std::string inMissingDir = joinPath(dir, "no/such/dir.ini");
    EXPECT_FALSE(writeProfileString("s", "k", "v", inMissingDir));
    EXPECT_FALSE(fileExists(inMissingDir));
}

TEST_F(Profile, AFileThatCannotBeReadIsNotOverwritten) {
    put(path, "[s]\r\nk=v\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);  // write-only
    if (readFile(path))
        GTEST_SKIP() << "running with rights that read any file";
    EXPECT_FALSE(writeProfileString("s", "k2", "v2", path));
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(slurp(path), "[s]\r\nk=v\r\n");
}
