/*
 * Exercises the INI-style profile functions on real files in a fresh temporary folder for each
 * test. Lookups go through readProfileValue, a one-time ProfileSection::read and the C-buffer
 * getProfileString. Edits go through writeProfileString per key and writeProfileStrings in one
 * pass, and each result is checked by reading the whole file back with slurp.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/files.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// Reads up to 64 MiB as the program's own file; a file that cannot be read yields "<missing>", so
// a missing file compares unlike an empty one.
std::string slurp(const std::string& path) {
    auto bytes = readFile(path, FileOrigin::Own, std::size_t{64} << 20);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

// ASSERT_TRUE here returns only from put, so the calling test goes on after a failed write.
void put(const std::string& path, const std::string& text) {
    ASSERT_TRUE(writeFile(path, text.data(), text.size()));
}

class Profile : public testing::Test {
  protected:
    const support::TempDir folder{"profile"};
    std::string dir = folder.path;
    std::string path = joinPath(dir, "test.ini");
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
    // Case and surrounding blanks of both names are ignored. The first key of a name wins over the
    // same key in the later [ALPHA], while keys found only there are still seen. The key before
    // any section is not found even with an empty section name, and a line without '=' is never a
    // key.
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
    // Each table runs once with CRLF and once with LF line ends, the file being rewritten each
    // time.
    for (const char* eol : {"\r\n", "\n"}) {
        std::string text;
        for (const auto& l : lines) text += l + std::string(eol);
        put(path, text);
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.section) + "/" + r.key + (eol[0] == '\r' ? " crlf" : " lf"));
            EXPECT_EQ(get(r.section, r.key), r.want);
            // One reading of the section finds the same.
            const ProfileSection section = ProfileSection::read(r.section, path, 1023);
            const auto v = section.value(r.key);
            EXPECT_EQ(v ? std::string(*v) : "<none>", r.want);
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
    // size counts the terminating NUL, so at most size-1 bytes are copied: size 4 leaves room for
    // 3, which would split the second two-byte pair, so only the first two bytes come. A default
    // loses its trailing blanks and is cut the same way.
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
        // Filling with '#' lets the check on buf[n + 1] catch any write past the terminator.
        std::memset(buf, '#', sizeof buf);
        std::size_t n = getProfileString("S", r.key, r.def, buf, r.size, path);
        EXPECT_EQ(n, std::strlen(r.want));
        EXPECT_EQ(std::string(buf, n), r.want);
        EXPECT_EQ(buf[n], '\0');
        EXPECT_EQ(buf[n + 1], '#');  // the rest of the buffer is left as it was
    }
    char buf[8];
    EXPECT_EQ(getProfileString("s", "ascii", "x", buf, 0, path), 0u);
    // A missing file falls back to the default, counted as its 2 bytes.
    EXPECT_EQ(getProfileString("s", "k", "dd", buf, sizeof buf, joinPath(dir, "none.ini")), 2u);
}

TEST_F(Profile, WriteCreatesReplacesAndDeletes) {
    struct Step {
        const char* section;
        std::optional<const char*> key;
        std::optional<const char*> value;
        const char* fileAfter;
    };
    // Steps run in order on one file, each checked against the whole file after it. A missing
    // value deletes the key and a missing key the whole section; deleting what is not there leaves
    // the file unchanged. A new file gets CRLF breaks, and a CR LF inside a value is stored as two
    // blanks.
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
        // The optional C strings become optional string views; std::nullopt, not an empty string,
        // asks for a deletion.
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
    // The new key lands after k=1 and before the blank line, using the file's bare LF; z=9 gains
    // its missing break before y=8, and the new section [c] goes at the end.
    EXPECT_EQ(slurp(path), "[a]\nk=1\nn=2\n\n[b]\nz=9\ny=8\n[c]\nx=7\n");
}

TEST_F(Profile, DeletingFromAMissingFileCreatesNothing) {
    // Deleting a key or a section from a file that is not there still reports success.
    EXPECT_TRUE(writeProfileString("s", "k", std::nullopt, path));
    EXPECT_TRUE(writeProfileString("s", std::nullopt, std::nullopt, path));
    EXPECT_FALSE(fileExists(path, FileOrigin::Own));
}

TEST_F(Profile, AnUnwritableFileReportsFailureAndChangesNothing) {
    std::string inMissingDir = joinPath(dir, "no/such/dir.ini");
    EXPECT_FALSE(writeProfileString("s", "k", "v", inMissingDir));
    EXPECT_FALSE(fileExists(inMissingDir, FileOrigin::Own));
}

TEST_F(Profile, AFileThatCannotBeReadIsNotOverwritten) {
    put(path, "[s]\r\nk=v\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);  // write-only
    // Skipped where the read still succeeds, as it does for root, since the test needs a file that
    // cannot be read.
    if (readFile(path, FileOrigin::Own))
        GTEST_SKIP() << "running with rights that read any file";
    // The write fails rather than replacing the file with only the new key; mode 0600 is then
    // restored so slurp can check the content.
    EXPECT_FALSE(writeProfileString("s", "k2", "v2", path));
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(slurp(path), "[s]\r\nk=v\r\n");
}

// ---- big values and many keys

TEST_F(Profile, AValueOfMegabytesIsReadOnlyAsFarAsTheBound) {
    // The value is 3 MiB (3 << 20 bytes). A 1024-byte buffer gets 1023 of them, the section read
    // with bound 1023 keeps as many, and keys after the long line are still found.
    put(path, "[Phrase1]\r\nnum=2\r\n1=" + std::string(3 << 20, 'x') + "\r\n2=after\r\n");
    char buf[1024];
    EXPECT_EQ(getProfileString("phrase1", "1", "", buf, sizeof buf, path), 1023u);
    EXPECT_EQ(std::string(buf), std::string(1023, 'x'));
    const ProfileSection s = ProfileSection::read("PHRASE1", path, 1023);
    ASSERT_TRUE(s.value("1"));
    EXPECT_EQ(*s.value("1"), std::string(1023, 'x')) << "kept only as far as the bound";
    EXPECT_EQ(s.value("2").value_or("<none>"), "after");
    EXPECT_EQ(s.value(" NUM ").value_or("<none>"), "2");
    EXPECT_EQ(s.value("3"), std::nullopt);
    EXPECT_EQ(s.getString("1", "", buf, 5), 4u);
    EXPECT_EQ(std::string(buf), "xxxx");
    EXPECT_EQ(s.getString("3", "dflt ", buf, sizeof buf), 4u);
    EXPECT_EQ(std::string(buf), "dflt");
    EXPECT_EQ(ProfileSection::read("none", path, 1023).value("1"), std::nullopt);
}

namespace {

// Writes the entries key by key into `a` and in one pass into `b`; both start as `start`
// (nullptr: no file). The two files, or "<missing>".
std::pair<std::string, std::string> bothWays(const char* start, std::string_view section,
                                             const std::vector<ProfileEntry>& entries,
                                             const std::string& a, const std::string& b) {
    // Both files are removed and then seeded, so a null start leaves no file at all.
    for (const std::string* p : {&a, &b}) {
        removeFile(*p);
        if (start)
            put(*p, start);
    }
    // single stands after the call in the loop, so every entry is written even after one fails;
    // the one-pass call must report the same overall result.
    bool single = true;
    for (const ProfileEntry& e : entries)
        single = writeProfileString(section, e.key, e.value, a) && single;
    EXPECT_EQ(writeProfileStrings(section, entries, b), single);
    return {slurp(a), slurp(b)};
}

}  // namespace

TEST_F(Profile, OnePassWritesGiveTheFileOfKeyByKeyWrites) {
    const std::string b = joinPath(dir, "batch.ini");
    // Starts cover no file, an empty file, mixed breaks, blank lines, no last break, a lone CR at
    // the end and sections repeated in other case.
    const char* starts[] = {
        nullptr,
        "",
        "[Hand]\r\none=1\r\n",
        "[a]\nk=1\n\n[hand]\nz=9\n\n\n[b]\nx=1",  // bare breaks, blank lines, no last break
        "[other]\r\nq=1",                         // no section, no last break
        "top=1\r",                                // a last line ending in CR
        "top=1\r\n[HAND]\r\n; note\r\nTWO = old \r\n[b]\r\n[hand]\r\ntwo=2nd\r\nthree=3\r\n",
        "[hand]",
        "[hand]\n\n  \n",
        "\xD6\xD0=1\n[hand]\n\xD6\xD0=2",
    };
    // Names repeat in other case and with blanks; there is a key holding '=', an empty key and a
    // value with an embedded NUL, kept as 3 bytes by the length-taking constructor.
    const std::vector<ProfileEntry> entries = {
        {"one", "1"},          {"two", "2"},    {"ONE", " 11 "},
        {" three ", "a\r\nb"}, {"a=b", "5"},    {"a", "6"},
        {"\xD6\xD0", "gbk"},   {"", "no name"}, {"four", std::string("x\0y", 3)},
        {"two", "last"}};
    for (const char* section : {"hand", " HAND ", "a]b", "new"})
        for (const char* start : starts) {
            SCOPED_TRACE(std::string(section) + " on " + (start ? start : "(no file)"));
            const auto [single, batch] = bothWays(start, section, entries, path, b);
            EXPECT_EQ(batch, single);
        }

    // Random files of sections, keys, blank lines and line breaks of every kind.
    std::mt19937 random(31);
    // The fixed seed 31 replays the same 300 rounds on every run.
    const char* lines[] = {"[hand]", "[HAND]", "[x]", "[a]b]", "k=1", "K = 2",     "two=old",
                           "",       "  ",     "; c", "a=b=c", "one", "\xD6\xD0=z"};
    const char* breaks[] = {"\r\n", "\n", "\r"};
    const char* keys[] = {"k", "two", "one", "a", "new", "\xD6\xD0"};
    auto pick = [&](auto& list) { return list[random() % std::size(list)]; };
    for (int round = 0; round < 300; ++round) {
        std::string start;
        // 0 to 7 lines, each with a random break, and in a third of the rounds a last line with
        // none.
        for (unsigned n = random() % 8; n > 0; --n)
            start += std::string(pick(lines)) + pick(breaks);
        if (random() % 3 == 0)
            start += pick(lines);
        std::vector<ProfileEntry> some;
        for (unsigned n = 1 + random() % 6; n > 0; --n)
            some.push_back({pick(keys), std::to_string(random() % 100)});
        const std::string section = random() % 4 == 0 ? "a]b" : "hand";
        std::string trace = "round " + std::to_string(round) + ": " + start + " with";
        for (const auto& e : some) trace += " " + e.key + "=" + e.value;
        for (char& ch : trace)
            if (ch == '\r')
                ch = '^';
        SCOPED_TRACE(trace);
        const auto [single, batch] = bothWays(start.c_str(), section, some, path, b);
        ASSERT_EQ(batch, single);
    }
}

TEST_F(Profile, OnePassWritesStopWhereTheFileOutgrowsTheReadingCapAsSingleWritesDo) {
    // The start is 5 + 2 + (kMaxTextFileBytes - 12) + 2 = kMaxTextFileBytes - 3 bytes, within the
    // cap; a=1 with its CR LF adds 5, taking the file 2 bytes past it, so it can no longer be read
    // for b and c.
    const std::string start = "[s]\r\nk=" + std::string(kMaxTextFileBytes - 12, 'v') + "\r\n";
    const auto [single, batch] = bothWays(start.c_str(), "s", {{"a", "1"}, {"b", "2"}, {"c", "3"}},
                                          path, joinPath(dir, "batch.ini"));
    EXPECT_EQ(batch, single);
    EXPECT_EQ(single.size(), start.size() + 5) << "one key written, the others refused";
}

// ---- links

TEST_F(Profile, WritesReplaceALinkAndNeverWriteThroughIt) {
    // The link at path points into a separate folder, at a file not yet made or at one holding
    // k=old; each writer, plain writeFile included, must put a regular file of its own content in
    // its place.
    const support::TempDir outsideFolder("profile");
    const std::string& outside = outsideFolder.path;
    const std::string missing = joinPath(outside, "created.ini");
    const std::string existing = joinPath(outside, "existing.ini");
    using Writer = bool (*)(const std::string&);
    const std::pair<const char*, Writer> writers[] = {
        {"single", [](const std::string& p) { return writeProfileString("s", "n", "1", p); }},
        {"one pass",
         [](const std::string& p) {
             return writeProfileStrings("s", {{"n", "1"}}, p);
         }},
        {"whole file", [](const std::string& p) { return writeFile(p, "[s]\r\nn=1\r\n", 10); }},
    };
    for (const auto& [name, write] : writers)
        for (const std::string& target : {missing, existing}) {
            SCOPED_TRACE(std::string(name) + " -> " + target);
            // Each round starts with no link and no created file, since symlink fails where path
            // already exists.
            removeFile(path);
            removeFile(missing);
            put(existing, "[s]\r\nk=old\r\n");
            ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
            EXPECT_TRUE(write(path));
            struct stat st {};
            ASSERT_EQ(::lstat(path.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link is replaced by a file";
            EXPECT_FALSE(std::filesystem::exists(missing)) << "no file made outside";
            EXPECT_EQ(slurp(existing), "[s]\r\nk=old\r\n") << "the target is untouched";
            EXPECT_NE(slurp(path).find("n=1\r\n"), std::string::npos);
            EXPECT_EQ(slurp(path).find("k=old"), std::string::npos) << "nothing copied from it";
        }
    // Nothing is left beside the file.
    std::vector<std::string> names;
    // Only test.ini may remain, so a temporary file left beside it by a replace fails here.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"test.ini"});
}

// A link at the file's name reads as no file: the keys of what it points to are not seen.
TEST_F(Profile, ALinkReadsAsNoFile) {
    const support::TempDir outsideFolder("profile");
    const std::string existing = joinPath(outsideFolder.path, "existing.ini");
    put(existing, "[s]\r\nk=outside\r\n");
    ASSERT_EQ(::symlink(existing.c_str(), path.c_str()), 0);
    // Through the link the key is not found, and getProfileString falls back to its default of
    // length 1.
    EXPECT_EQ(readProfileValue("s", "k", path), std::nullopt);
    char buf[32];
    EXPECT_EQ(getProfileString("s", "k", "d", buf, sizeof buf, path), 1u);
    EXPECT_STREQ(buf, "d");
}

TEST_F(Profile, AWrittenFileKeepsItsPermissions) {
    put(path, "[s]\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    EXPECT_TRUE(writeProfileString("s", "k", "v", path));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Masking with 07777 compares the permission bits, special bits included, with the 0640 set
    // before the write.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(slurp(path), "[s]\r\nk=v\r\n");
}
