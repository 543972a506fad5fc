/*
 * Checks classIniFile on a file in a fresh temporary folder. The path is set by INIFileName, then
 * sections and keys are read, written and deleted. Stored text is GBK with CRLF line ends. Names
 * ignore case, values are trimmed then cut to 1023 bytes, and a missing file, section or key reads
 * as empty text. Two objects on one path see each other's writes, and a path that cannot be
 * written is ignored.
 */
#include "foundations/ini_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/files.h"
#include "platform/gbk.h"
#include "support/temp_dir.h"

using namespace foundations;

namespace {

class IniFile : public testing::Test {
  protected:
    // The members are initialised in declaration order, folder first, so dir already holds the
    // folder's path when the constructor body runs.
    IniFile() {
        path = platform::joinPath(dir, "info.qv");
        ini.INIFileName(path);
    }

    // Gives the file's raw bytes, or empty text when it cannot be read.
    std::string fileText() const {
        auto bytes = platform::readFile(path, platform::FileOrigin::Own);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    const support::TempDir folder{"ini"};
    std::string dir = folder.path, path;
    classIniFile ini;
};

}  // namespace

TEST_F(IniFile, PathIsEmptyUntilSet) {
    classIniFile fresh;
    EXPECT_EQ(fresh.INIFileName(), "");
    EXPECT_EQ(fresh.GetIniKey("a", "b"), "");
    EXPECT_EQ(ini.INIFileName(), path);
}

TEST_F(IniFile, RoundTripsTextAndStoresItInGbk) {
    struct Row {
        std::string section, key, value, want;
    };
    const Row rows[] = {
        {"1", "username0", "玩家甲", "玩家甲"},
        {"常用语", "第一句", "大家好，很高兴见到各位！", "大家好，很高兴见到各位！"},
        {"stake", "Ossberg用户", "200", "200"},
        {"trim", "padded", "   both ends   ", "both ends"},
        {"trim", "tabs", "\t value\t", "value"},
        {"trim", "inner", "a  b", "a  b"},
        {"empty", "k", "", ""},
        {"euro", "k", "5€", "5€"},
    };
    // All rows are written before any is read, so each write must leave the other sections and
    // keys intact.
    for (const Row& r : rows) ini.WriteIniKey(r.section, r.key, r.value);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.section + "/" + r.key);
        EXPECT_EQ(ini.GetIniKey(r.section, r.key), r.want);
    }
    const std::string text = fileText();
    // The expected text is converted to GBK, so the section line, the key line and the CRLF ends
    // are matched as stored bytes.
    EXPECT_NE(text.find(platform::toGbk("[常用语]\r\n第一句=大家好，很高兴见到各位！\r\n")),
              std::string::npos);
    EXPECT_EQ(text.find("常用语"), std::string::npos);  // no UTF-8 in the file
}

TEST_F(IniFile, MissingFileSectionOrKeyGivesEmptyText) {
    EXPECT_EQ(ini.GetIniKey("1", "a"), "");
    EXPECT_FALSE(platform::fileExists(path, platform::FileOrigin::Own));  // reading creates nothing
    ini.WriteIniKey("1", "a", "x");
    EXPECT_EQ(ini.GetIniKey("2", "a"), "");
    EXPECT_EQ(ini.GetIniKey("1", "b"), "");
    EXPECT_EQ(ini.GetIniKey("1", "A"), "x");  // names ignore case
}

// The padded row shows trimming comes before the cut. Cutting first would keep the two leading
// spaces and then only 1021 'w's after trimming.
TEST_F(IniFile, LongValuesAreCutAt1023Bytes) {
    struct Row {
        std::string value, want;
    };
    const Row rows[] = {
        {std::string(1023, 'x'), std::string(1023, 'x')},
        {std::string(1024, 'y'), std::string(1023, 'y')},
        {std::string(5000, 'z'), std::string(1023, 'z')},
        {"  " + std::string(1030, 'w') + "  ", std::string(1023, 'w')},
    };
    for (const Row& r : rows) {
        ini.WriteIniKey("long", "k", r.value);
        EXPECT_EQ(ini.GetIniKey("long", "k"), r.want);
    }
    // 600 Chinese characters are 1200 bytes: the cut keeps whole characters (511, 1022 bytes).
    std::string chinese;
    for (int i = 0; i < 600; ++i) chinese += "中";
    ini.WriteIniKey("long", "k", chinese);
    const std::string got = ini.GetIniKey("long", "k");
    EXPECT_EQ(platform::charCount(got), 511u);
    EXPECT_EQ(platform::toGbk(got).size(), 1022u);
}

TEST_F(IniFile, TwoObjectsOnOnePathSeeEachOthersWrites) {
    classIniFile other;
    other.INIFileName(path);
    ini.WriteIniKey("s", "k", "first");
    EXPECT_EQ(other.GetIniKey("s", "k"), "first");
    other.WriteIniKey("s", "k", "second");
    EXPECT_EQ(ini.GetIniKey("s", "k"), "second");
    other.DelIniKey("s", "k");
    EXPECT_EQ(ini.GetIniKey("s", "k"), "");
}

TEST_F(IniFile, DeletesKeysAndSections) {
    ini.WriteIniKey("1", "a", "1a");
    ini.WriteIniKey("1", "b", "1b");
    ini.WriteIniKey("2", "a", "2a");
    // Deleting "A" removes the key written as "a", and deleting section 1 leaves only section 2 in
    // the file.
    ini.DelIniKey("1", "A");
    EXPECT_EQ(ini.GetIniKey("1", "a"), "");
    EXPECT_EQ(ini.GetIniKey("1", "b"), "1b");
    ini.DelIniSec("1");
    EXPECT_EQ(ini.GetIniKey("1", "b"), "");
    EXPECT_EQ(ini.GetIniKey("2", "a"), "2a");
    EXPECT_EQ(fileText(), "[2]\r\na=2a\r\n");
}

TEST_F(IniFile, AFileThatCannotBeWrittenIsLeftAlone) {
    // The folders do not exist, so the write has no effect, the read gives empty text and the
    // delete returns normally.
    ini.INIFileName(platform::joinPath(dir, "missing/folder/x.ini"));
    ini.WriteIniKey("s", "k", "v");
    EXPECT_EQ(ini.GetIniKey("s", "k"), "");
    ini.DelIniSec("s");
}
