// The history file: its exact section and key names in GBK, the reload into the score board,
// the hero list's double click, and the file gone when the table is left.
#include "result/history_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundations/ini_file.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "protocol/leave.h"
#include "result/result.h"
#include "result_frames.h"
#include "support/temp_dir.h"

namespace {

using namespace resulttest;
using Lines = std::vector<std::string>;

// Reads the raw bytes without decoding. A failed read fails the expectation and yields an empty
// string.
std::string fileText(const std::string& path) {
    const auto bytes = platform::readFile(path, platform::FileOrigin::Own);
    EXPECT_TRUE(bytes);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Seat 1 is given a Chinese name, so names must go through GBK encoding when written and read.
class History : public ResultTest {
  protected:
    History() {
        c.table.RoundSeat[1] = {"李四", "7"};
        c.foundations.Detail[1].username = "李四";
    }
    // Reads one key of the history file through classIniFile. An absent key or section reads as
    // the empty string, which later tests rely on.
    std::string key(const std::string& section, const std::string& name) {
        foundations::classIniFile ini;
        ini.INIFileName(folder.history());
        return ini.GetIniKey(section, name);
    }
    // A hand in which seat `winner` wins `amount` and the others lose it.
    static Hand handWon(int winner, std::uint64_t amount) {
        // Every seat records the same amount, but only the winner has result 1 and gets table
        // points. The points are cast to eight bits, so 500 becomes 244.
        Hand h;
        for (int s = 0; s < 4; ++s) {
            h.recs[static_cast<std::size_t>(s)].amount = amount;
            h.recs[static_cast<std::size_t>(s)].result = s == winner ? 1 : 0;
        }
        h.recs[static_cast<std::size_t>(winner)].tablePoints = static_cast<std::uint8_t>(amount);
        return h;
    }
};

TEST_F(History, KeysAndValuesOfAHandInGbk) {
    show(handWon(0, 500));
    const std::string raw = fileText(folder.history());
    EXPECT_NE(raw.find(platform::toGbk("李四")), std::string::npos) << "names are GBK";
    // Everything after the name check is compared on the text converted back from GBK.
    const std::string text = platform::fromGbk(raw);
    // count( 0 ) keeps its leading spaces as written, the dashes keep two trailing spaces, and the
    // loss in list 7 has a space after the minus sign.
    for (const char* line :
         {"[juNum:1]", "name( 0 )=Li", "PicIndex( 0 )=3", "name( 1 )=李四", "PicIndex( 1 )=7",
          "count( 0 )=", "count( 0 )( 0 )=   初始：1000", "count( 0 )( 1 )= -------------------  ",
          "count( 0 )( 2 )=", "count( 4 )=1", "count( 4 )( 0 )=最终分：500金币",
          "count( 7 )( 0 )=最终分：- 500金币", "count( 0 ) ForeColor=0",
          "count( 3 ) ForeColor=0"}) {
        EXPECT_NE(text.find(std::string(line)), std::string::npos) << line;
    }
    // Colours are written for lists 0 to 3 only, so no colour key names list 4.
    EXPECT_EQ(text.find("count( 4 ) ForeColor"), std::string::npos) << "final lines' colours";
    // Each count key holds the number of lines of its list.
    auto& board = c.Score();
    // Each of the eight count keys must equal the live list's line count.
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(key("juNum:1", result::CountKey(j)), std::to_string(board.State[j].ListCount()));
    // Key by key, in this order.
    EXPECT_LT(text.find("name( 0 )"), text.find("PicIndex( 0 )"));
    EXPECT_LT(text.find("PicIndex( 3 )"), text.find("count( 0 )="));
    EXPECT_LT(text.find("count( 7 )( 0 )"), text.find("count( 0 ) ForeColor"));
}

TEST_F(History, KeyNames) {
    EXPECT_EQ(result::HandSection(12), "juNum:12");
    EXPECT_EQ(result::NameKey(2), "name( 2 )");
    EXPECT_EQ(result::PicKey(3), "PicIndex( 3 )");
    EXPECT_EQ(result::CountKey(7), "count( 7 )");
    EXPECT_EQ(result::LineKey(5, 14), "count( 5 )( 14 )");
    EXPECT_EQ(result::ColourKey(0), "count( 0 ) ForeColor");
}

TEST_F(History, AReloadShowsTheStoredLinesTrimmedAndEmptyLinesAsOneBlank) {
    show(handWon(0, 500));
    auto& board = c.Score();
    const Lines before = board.State[0].items();
    // Set after the hand is shown, so the reload must leave list 4's colour alone, since no colour
    // key is stored for it.
    board.State[4].ForeColor = 12345;
    result::ClearScoreBoard(c);
    // The captions are overwritten so that the reload's names can be seen replacing them.
    for (int i = 0; i < 4; ++i) board.ID[i].Caption = "x";
    result::LoadRoundRecord(c, 1);
    const Lines& after = board.State[0].items();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], "初始：1000");
    // Stored lines come back trimmed at both ends: "   初始：1000" reads back as "初始：1000", and the
    // 19 dashes lose their trailing spaces.
    EXPECT_EQ(after[1], std::string(19, '-'));
    EXPECT_EQ(after[2], " ");
    for (std::size_t k = 0; k < after.size(); ++k) {
        const std::string& was = before[k];
        const auto first = was.find_first_not_of(' ');
        // Reference trim: an empty or all-space line becomes one space, and any other line becomes
        // the span from its first to its last non-space character.
        const std::string trimmed = first == std::string::npos
                                        ? " "
                                        : was.substr(first, was.find_last_not_of(' ') - first + 1);
        EXPECT_EQ(after[k], trimmed) << k;
    }
    EXPECT_EQ(board.ID[1].Caption.get(), "李四");
    EXPECT_EQ(board.State[4].ForeColor.get(), 12345u) << "final lines keep their colour";
}

TEST_F(History, AReloadResizesEachListToTheStoredCount) {
    show(handWon(2, 500));  // hand 1: seat 0 loses, no failed throws
    Hand two = handWon(1, 300);
    two.recs[0].throws = 2;  // hand 2: seat 0 loses again, with two more lines
    two.recs[1].role = 1;    // and seat 1 rebuilt red
    show(two);
    auto& board = c.Score();
    const int longer = board.State[0].ListCount();
    result::LoadRoundRecord(c, 1);
    // Hand 2's two failed throws added two lines to seat 0's list, so reloading hand 1 must shrink
    // the list by two rather than overwrite only its first lines.
    EXPECT_EQ(board.State[0].ListCount(), longer - 2);
    EXPECT_EQ(board.State[1].ForeColor.get(), 0u) << "the stored colour of hand 1";
    result::LoadRoundRecord(c, 2);
    // Reloading hand 2 grows the list back to its longer length.
    EXPECT_EQ(board.State[0].ListCount(), longer);
    EXPECT_EQ(board.State[1].ForeColor.get(), 255u);
}

TEST_F(History, AMissingHandEmptiesTheNamesOnlyAndHandZeroChangesNothing) {
    show(handWon(0, 500));
    auto& board = c.Score();
    const Lines lines = board.State[0].items();
    const int avatar = board.Tou[0].pictureNumber();
    // No section juNum:9 exists, so only the names are emptied; the lists and avatars stay as they
    // were.
    result::LoadRoundRecord(c, 9);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(board.ID[i].Caption.get(), "") << i;
    EXPECT_EQ(board.State[0].items(), lines);
    EXPECT_EQ(board.Tou[0].pictureNumber(), avatar);
    board.ID[0].Caption = "kept";
    // Hand 0 is ignored entirely, and even the names are kept.
    result::LoadRoundRecord(c, 0);
    EXPECT_EQ(board.ID[0].Caption.get(), "kept");
}

TEST_F(History, ValuesChangedOutsideTheProgram) {
    show(handWon(0, 500));
    foundations::classIniFile ini;
    ini.INIFileName(folder.history());
    ini.WriteIniKey("juNum:1", "PicIndex( 0 )", "25");  // no such avatar
    ini.WriteIniKey("juNum:1", "PicIndex( 1 )", "x");   // no number
    ini.WriteIniKey("juNum:1", "count( 0 ) ForeColor", "blue");
    ini.WriteIniKey("juNum:1", "count( 2 )", "1001");  // too many lines: missing
    // Everything the reload should leave alone is given a marker value first.
    auto& board = c.Score();
    board.Tou[0].setPicture({});
    board.Tou[1].setPicture({});
    board.State[0].ForeColor = 77;
    board.State[2].Clear();
    board.State[3].ForeColor = 88;
    // The reload works list by list. Lists 0 and 1 load, count( 2 ) is rejected, and loading stops
    // before lists 2 and 3 and before any colour is set.
    result::LoadRoundRecord(c, 1);
    // An out-of-range avatar number and a non-number both load no picture.
    EXPECT_EQ(board.Tou[0].pictureNumber(), -1);
    EXPECT_EQ(board.Tou[1].pictureNumber(), -1);
    EXPECT_EQ(board.State[2].ListCount(), 0) << "the reload stops at the bad count";
    EXPECT_EQ(board.State[3].ForeColor.get(), 88u) << "and sets no colours";
    EXPECT_GT(board.State[1].ListCount(), 0) << "the lists before it are reloaded";
}

TEST_F(History, LineBreaksInAValueCannotAddKeysOrSections) {
    // The name carries CR, LF and a NUL byte. Appending '\0' separately keeps the NUL, which a
    // single literal would end at.
    c.table.RoundSeat[2].name = std::string("Ben\r\n[juNum:9]\nname( 0 )=Eve") + '\0' + "x";
    c.table.g_DealText = "deal\nline";
    show(handWon(0, 500));
    const std::string text = platform::fromGbk(fileText(folder.history()));
    EXPECT_EQ(text.find("[juNum:9]\n"), std::string::npos);
    EXPECT_EQ(key("juNum:9", "name( 0 )"), "");
    EXPECT_EQ(key("juNum:1", "name( 0 )"), "Li");
    // Each CR, LF and NUL becomes one space, so "\r\n" turns into two spaces and no line of the
    // file starts with the injected text.
    EXPECT_EQ(key("juNum:1", "name( 2 )"), "Ben  [juNum:9] name( 0 )=Eve x");
    EXPECT_EQ(result::HistoryValue(std::string("a\rb\nc\0d", 7)), "a b c d");
}

TEST_F(History, ThreeHandsThreeSectionsAndTheFileGoesWhenTheTableIsLeft) {
    show(handWon(0, 100));
    show(handWon(1, 200));
    show(handWon(2, 300));
    // Each hand gets its own numbered section, and list 4 holds one line in every hand.
    for (int hand = 1; hand <= 3; ++hand)
        EXPECT_EQ(key(result::HandSection(hand), "count( 4 )"), "1") << hand;
    EXPECT_TRUE(std::filesystem::exists(folder.history()));
    // Leaving the table deletes the history file.
    protocol::ResetOnLeave(c);
    EXPECT_FALSE(std::filesystem::exists(folder.history()));
}

// A hand of a long table is written in one pass of the file: the file is, byte for byte, what
// writing its keys one by one gives, whether the hand's section is new or a stale one stands
// in the middle of the file.
TEST_F(History, AHandIsWrittenInOnePassAsKeyByKeyWritesWriteIt) {
    // A name with trailing spaces is stored as written and read back trimmed at the end of the
    // loop.
    c.table.RoundSeat[3].name = "陈  ";
    show(handWon(0, 500));
    const std::string oneHand = fileText(folder.history());
    std::string earlier;
    // Earlier hands of a long table: a quarter of a megabyte (the reference below writes key by
    // key, a whole reading and writing of the file each).
    for (int hand = 100; earlier.size() < (std::size_t{1} << 18); ++hand) {
        std::string section = oneHand;
        // Replaces the opening header, up to and including the first ']', which is "[juNum:1]".
        section.replace(0, section.find(']') + 1, "[juNum:" + std::to_string(hand) + "]");
        earlier += section;
    }
    // A stale hand 7 in capitals with CRLF line ends, holding a key that hand 7's save does not
    // rewrite. Both writers must deal with it alike.
    const std::string stale = "[JUNUM:7]\r\nname( 0 )=stale\r\ncount( 0 )( 5 )=x\r\n\r\n";
    const std::string reference = folder.history() + ".ref";
    // Two starting files: one with no hand 7 section, and one where the stale section sits between
    // the earlier hands and another copy of hand 1.
    for (const std::string& start : {earlier, earlier + stale + oneHand}) {
        // The history file and the reference start byte for byte the same.
        for (const std::string& path : {folder.history(), reference})
            ASSERT_TRUE(platform::writeFile(path, start.data(), start.size()));
        // The program's save of hand 7, to be compared with the reference built key by key below
        // in the file's own key order.
        result::SaveRoundRecord(c, 7);
        foundations::classIniFile ini;
        ini.INIFileName(reference);
        auto& board = c.Score();
        for (int i = 0; i < 4; ++i) {
            const auto& seat = c.table.RoundSeat[static_cast<std::size_t>(i)];
            ini.WriteIniKey("juNum:7", result::NameKey(i), seat.name);
            ini.WriteIniKey("juNum:7", result::PicKey(i), seat.pic);
        }
        for (int j = 0; j < 8; ++j) {
            ini.WriteIniKey("juNum:7", result::CountKey(j),
                            std::to_string(board.State[j].ListCount()));
            for (int k = 0; k < board.State[j].ListCount(); ++k)
                ini.WriteIniKey("juNum:7", result::LineKey(j, k), board.State[j].List(k));
        }
        for (int j = 0; j < 4; ++j)
            ini.WriteIniKey("juNum:7", result::ColourKey(j),
                            std::to_string(board.State[j].ForeColor.get()));
        const std::string written = fileText(folder.history());
        EXPECT_GT(written.size(), std::size_t{1} << 18);
        EXPECT_EQ(written.size(), fileText(reference).size());
        // Compared as a bool so that a failure does not print two quarter-megabyte strings.
        EXPECT_TRUE(written == fileText(reference)) << "the same bytes";
        result::ClearScoreBoard(c);
        result::LoadRoundRecord(c, 7);
        // The name written with trailing spaces reads back trimmed, even from inside the large
        // file.
        EXPECT_EQ(board.ID[3].Caption.get(), "陈") << "read back from the big file";
    }
}

// A link standing at the history file's name is replaced by the file; what it points to is
// never written or created.
TEST_F(History, ALinkAtTheHistoryFileIsReplacedNotWrittenThrough) {
    const ProgramFolder outside;  // also sets the program folder: set it back below
    const std::string target = outside.history();
    const std::string kept = target + ".kept";
    ASSERT_TRUE(platform::writeFile(kept, "[x]\r\nk=1\r\n", 10));
    ::setenv("RAVOLT_HOME", std::filesystem::path(folder.history()).parent_path().c_str(), 1);
    int hand = 0;
    // First a dangling link to a file that does not exist, then a link to an existing file whose
    // bytes must stay unchanged.
    for (const std::string& to : {target, kept}) {
        SCOPED_TRACE(to);
        std::filesystem::remove(folder.history());
        std::filesystem::create_symlink(to, folder.history());
        show(handWon(0, 100));
        ++hand;
        // symlink_status does not follow links, so this shows that the name now holds a regular
        // file.
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(folder.history())));
        EXPECT_FALSE(std::filesystem::exists(target)) << "nothing made outside the folder";
        EXPECT_EQ(fileText(kept), "[x]\r\nk=1\r\n");
        // show numbers hands in sequence, so the second pass's section is juNum:2.
        EXPECT_EQ(key(result::HandSection(hand), "count( 4 )"), "1");
    }
}

// A link at the history file's name reads as no file: the hands of the file it points to are
// neither shown nor copied into the history when the next hand is written.
TEST_F(History, ALinkedHistoryFileIsNotRead) {
    show(handWon(0, 500));  // hand 1, in a file that then lies outside
    const support::TempDir outsideFolder("ravolt-outside");
    const std::string outside = outsideFolder / "kept.qv";
    // The hand 1 file is moved outside: it is copied, then replaced by a link to the copy.
    std::filesystem::copy_file(folder.history(), outside);
    const std::string outsideText = fileText(outside);
    std::filesystem::remove(folder.history());
    std::filesystem::create_symlink(outside, folder.history());

    auto& board = c.Score();
    result::ClearScoreBoard(c);
    // Loading through the link finds nothing: no names, and list 0, emptied by ClearScoreBoard,
    // stays empty.
    result::LoadRoundRecord(c, 1);
    EXPECT_EQ(board.ID[1].Caption.get(), "") << "hand 1 is not read through the link";
    EXPECT_EQ(board.State[0].ListCount(), 0);

    // Writing hand 2 replaces the link with a new file holding only hand 2.
    show(handWon(2, 300));  // hand 2
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::symlink_status(folder.history())));
    const std::string text = fileText(folder.history());
    EXPECT_EQ(text.find("[juNum:1]"), std::string::npos) << "nothing copied from the link";
    EXPECT_NE(text.find("[juNum:2]"), std::string::npos);
    EXPECT_EQ(fileText(outside), outsideText) << "the file it pointed to is untouched";
}

TEST_F(History, ADoubleClickInTheHeroListShowsThatHand) {
    show(handWon(0, 100));
    show(handWon(2, 200));
    Hand third = handWon(3, 300);
    third.recs[1].amount = 0;  // seat 1 loses nothing: "0", yellow
    show(third);
    auto& main = c.MainForm();
    // The main window is at left 100 and top 40, sized 1024 by 768, and the board must be centred
    // on it.
    main.Move(100, 40, 1024, 768);
    auto& hero = c.Hero();
    auto& board = c.Score();
    board.Visible = false;
    const int raises = board.raiseRequests();

    // Row 1 of a Grade column selects hand 2, since rows count hands from 0.
    hero.Grade[2].ListIndex = 1;
    hero.Grade[2].DblClick();
    EXPECT_EQ(board.State[6].items(), Lines{"最终分：200金币"}) << "hand 2 on the board";
    // Seat 2, hand 2's winner, gets a colour of its own, and the other three names share one.
    const ui::Color expected[] = {65535, 65535, 255, 65535};
    for (int s = 0; s < 4; ++s) EXPECT_EQ(board.ID[s].ForeColor.get(), expected[s]) << s;
    EXPECT_TRUE(board.Visible);
    EXPECT_EQ(board.raiseRequests(), raises + 1);
    // Centred over the main window: a board 640 wide would sit at 100 + (1024 - 640) / 2 = 292.
    EXPECT_DOUBLE_EQ(board.Left, 100 + (1024 - board.Width) / 2);
    EXPECT_DOUBLE_EQ(board.Top, 40 + (768 - board.Height) / 2);

    // Row 2 of the Num column selects hand 3, whose winner is seat 3.
    hero.Num.ListIndex = 2;
    hero.Num.DblClick();
    // Seat 1 lost nothing in hand 3, so its Grade cell for that hand reads "0".
    EXPECT_EQ(hero.Grade[1].List(2), "0");
    const ui::Color third_[] = {65535, 65535, 65535, 255};
    for (int s = 0; s < 4; ++s) EXPECT_EQ(board.ID[s].ForeColor.get(), third_[s]) << s;

    // No row selected: nothing happens.
    board.Visible = false;
    hero.Num.ListIndex = -1;
    hero.Num.DblClick();
    EXPECT_FALSE(board.Visible);
}

}  // namespace
