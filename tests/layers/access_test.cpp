#include "tools/layers/access.h"

#include <gtest/gtest.h>

namespace layers {
namespace {

const std::vector<Member> kMembers = {
    {"table", "src/table", false}, {"protocol", "src/protocol", false},
    {"cards", "src/cards", false}, {"Score", "src/result", true},
    {"Hero", "src/result", true},  {"MainForm", "src/table", true},
};

std::string shown(const Access& a) {
    return std::to_string(a.line) + (a.write ? " writes " : " reads ") + a.member +
           (a.field.empty() ? "" : "." + a.field);
}

std::vector<std::string> found(const std::string& source) {
    std::vector<std::string> result;
    for (const auto& access : findAccesses(source, kMembers)) {
        result.push_back(shown(access));
    }
    return result;
}

TEST(AccessClient, ReadsTheSubsystemsStateAndWindows) {
    const auto members = parseClient(
        "#include \"table/state.h\"\n"
        "class Client {\n"
        "  public:\n"
        "    explicit Client(const Services& services);\n"
        "    Services svc;\n"
        "    ui::Desktop desktop;\n"
        "    table::State table;\n"
        "    // result::State old;\n"
        "    ui::FormSlot<result::ScoreForm> Score;\n"
        "    ui::FormSlot<ui::Form> Plain;\n"
        "};\n");
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].name, "table");
    EXPECT_EQ(members[0].owner, "src/table");
    EXPECT_FALSE(members[0].window);
    EXPECT_EQ(members[1].name, "Score");
    EXPECT_EQ(members[1].owner, "src/result");
    EXPECT_TRUE(members[1].window);
    EXPECT_EQ(members[2].name, "Plain");
    EXPECT_EQ(members[2].owner, "src/ui");
}

TEST(AccessFind, ReadsAndWritesThroughTheNamesBoundToTheClient) {
    const std::string head = "void f(app::Client& c, const Client& client, app::Client* cp) {\n";
    struct Case {
        std::string line;
        std::vector<std::string> expected;  // each at line 2
    };
    const std::vector<Case> cases = {
        {"int x = c.table.g_ScaleX * 2;", {"2 reads table.g_ScaleX"}},
        {"c.table.seat[i].name = \"x\";", {"2 writes table.seat"}},
        {"c.protocol.countdown.ticks += 2;", {"2 writes protocol.countdown"}},
        {"c.protocol.countdown.ticks <<= 1;", {"2 writes protocol.countdown"}},
        {"++c.cards.count;", {"2 writes cards.count"}},
        {"c.cards.count--;", {"2 writes cards.count"}},
        {"if (c.table.x == 1 || c.table.y <= 2 || c.table.z != 3) {}",
         {"2 reads table.x", "2 reads table.y", "2 reads table.z"}},
        {"auto& t = c.table;", {"2 writes table"}},
        {"table::State& t = c.table;", {"2 writes table"}},
        {"const auto& t = c.table;", {"2 reads table"}},
        {"auto& seat = c.cards.custom[s];", {"2 writes cards.custom"}},
        {"Use(c.protocol);", {"2 reads protocol"}},
        {"c.table.list.push_back(1);", {"2 reads table.list"}},
        {"c.Score().lblTotal.Caption = \"1\";", {"2 writes Score.lblTotal"}},
        {"if (c.Score.ifLoaded()) c.Hero->Show();",
         {"2 reads Score.ifLoaded", "2 reads Hero.Show"}},
        {"auto& board = c.Score();", {"2 writes Score"}},
        {"cp->Hero().lblName.Visible = false;", {"2 writes Hero.lblName"}},
        {"cp->table.g_bPlaying = client.protocol.link.up;",
         {"2 writes table.g_bPlaying", "2 reads protocol.link"}},
        {"c.table.a[c.table.b] = 1;", {"2 writes table.a", "2 reads table.b"}},
        {"c . table . spaced = 1;", {"2 writes table.spaced"}},
        // Not an access of the Client.
        {"other.table.x = 1; x.c.table.y = 2; ns::c.table.z = 3; c.desktop.w = 4;", {}},
        {"// c.table.x = 1;", {}},
        {"/* c.table.x = 1; */ s = \"c.table.x\"; ch = 'c';", {}},
        {"n = 1'000; m = R\"(c.table.x)\";", {}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(found(head + test.line + "\n}\n"), test.expected) << test.line;
    }
}

TEST(AccessFind, NothingInAFileThatBindsNoClient) {
    EXPECT_TRUE(found("void f(State& c) { c.table.x = 1; }\n").empty());
    EXPECT_TRUE(found("void f(HttpClient& c) { c.table.x = 1; }\n").empty());
    EXPECT_EQ(found("\n/* a\n comment */\nvoid f(app::Client& c) {\n  c.table.x = 1;\n}\n"),
              (std::vector<std::string>{"5 writes table.x"}));
}

TEST(AccessCovers, AMemberCoversItsFieldsAFieldOnlyItself) {
    Access field{1, "table", "g_ScaleX", false};
    Access whole{1, "table", "", true};
    EXPECT_TRUE(covers("table", field));
    EXPECT_TRUE(covers("table", whole));
    EXPECT_TRUE(covers("table.g_ScaleX", field));
    EXPECT_FALSE(covers("table.g_ScaleX", whole));
    EXPECT_FALSE(covers("table.g_ScaleY", field));
    EXPECT_FALSE(covers("tab", field));
    EXPECT_FALSE(covers("protocol", field));
}

TEST(AccessTableParse, ReadsTheRowsUnderTheHeader) {
    std::vector<TableError> errors;
    const auto table = parseAccessTable(
        "| Folder | May include |\n|---|---|\n| src/ui | — |\n\n"
        "| Subsystem | May read | May write |\n|---|---|---|\n"
        "| every subsystem | \xE2\x80\x94 | `MainForm` |\n"
        "| `src/cards` | table.g_ScaleX, `Score` | protocol.countdown |\n"
        "\nAfter.\n",
        errors);
    ASSERT_TRUE(table) << errors.front().message;
    ASSERT_EQ(table->rows.size(), 2u);
    EXPECT_EQ(table->rows[0].subsystem, kEverySubsystem);
    EXPECT_TRUE(table->rows[0].reads.empty());
    EXPECT_EQ(table->rows[0].writes, (std::vector<std::string>{"MainForm"}));
    EXPECT_EQ(table->rows[1].subsystem, "src/cards");
    EXPECT_EQ(table->rows[1].line, 8);
    EXPECT_EQ(table->rows[1].reads, (std::vector<std::string>{"table.g_ScaleX", "Score"}));
    EXPECT_EQ(table->rows[1].writes, (std::vector<std::string>{"protocol.countdown"}));
}

TEST(AccessTableParse, RejectsAMissingHeaderAndMalformedRows) {
    std::vector<TableError> errors;
    EXPECT_FALSE(parseAccessTable("| Subsystem | May access |\n|---|---|\n| a | b |\n", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 0);

    errors.clear();
    EXPECT_FALSE(parseAccessTable("| Subsystem | May read | May write |\n| a | b | c |\n", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 2);

    errors.clear();
    EXPECT_FALSE(
        parseAccessTable("| Subsystem | May read | May write |\n|---|---|---|\n"
                         "| src/a | b | \xE2\x80\x94 |\n"  // good
                         "| src/b | c |\n"                 // two cells
                         "| ../c | d | e |\n"              // a folder outside the root
                         "| src/d | table.a.b | e |\n"     // a field of a field
                         "| src/e | f, , g | h |\n"        // an empty entry
                         "| src/f | 9lives | h |\n"        // not a name
                         "| src/a | b | c |\n",            // a second row
                         errors));
    ASSERT_EQ(errors.size(), 6u);
    for (std::size_t i = 0; i < errors.size(); ++i) {
        EXPECT_EQ(errors[i].line, static_cast<int>(i + 4)) << errors[i].message;
    }
}

TEST(AccessTableCheck, EntriesNameAnotherSubsystemsMember) {
    AccessTable table;
    table.rows = {{"src/cards", 3, {"table.g_ScaleX", "Score", "desktop"}, {"cards.x"}},
                  {"src/table", 4, {}, {"protocol"}},
                  {"src/result", 5, {}, {}}};
    const auto errors = checkEntries(table, kMembers);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].line, 3);
    EXPECT_EQ(errors[0].message, "desktop names no state or window of the Client");
    EXPECT_EQ(errors[1].message, "cards.x is src/cards's own");
    EXPECT_EQ(errors[2].line, 4);
    EXPECT_EQ(errors[2].message, "protocol belongs to src/protocol, which has no row");
}

}  // namespace
}  // namespace layers
