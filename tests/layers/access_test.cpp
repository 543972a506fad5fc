/*
 * Tests the layer-access tool. parseClient reads which members of the Client class are subsystem
 * states or windows. findAccesses finds the reads and writes of those members made through names
 * bound to a Client. covers matches a table entry against an access. parseAccessTable and
 * checkEntries read and check the access table. The findAccesses cases share kMembers, and found
 * turns each result into a "line reads/writes member.field" string so a whole case compares in one
 * expectation.
 */
#include "tools/layers/access.h"

#include <gtest/gtest.h>

namespace layers {
namespace {

// Each Member is a name, the folder that owns it, and whether it is a window. Here table, protocol
// and cards are states, and Score, Hero and MainForm are windows.
const std::vector<Member> kMembers = {
    {"table", "src/table", false}, {"protocol", "src/protocol", false},
    {"cards", "src/cards", false}, {"Score", "src/result", true},
    {"Hero", "src/result", true},  {"MainForm", "src/table", true},
};

// Renders an Access, for example {2, "table", "seat", true} as "2 writes table.seat". The ".field"
// part is left off when the field is empty, as for a whole-member access.
std::string shown(const Access& a) {
    return std::to_string(a.line) + (a.write ? " writes " : " reads ") + a.member +
           (a.field.empty() ? "" : "." + a.field);
}

// Keeps findAccesses' order, so each case's expected list also fixes the order the accesses are
// reported in.
std::vector<std::string> found(const std::string& source) {
    std::vector<std::string> result;
    for (const auto& access : findAccesses(source, kMembers)) {
        result.push_back(shown(access));
    }
    return result;
}

TEST(AccessClient, ReadsTheSubsystemsStateAndWindows) {
    // Only the members of a namespace's State type and the FormSlot windows come out, in
    // declaration order. The constructor, svc, desktop and the commented-out member do not. The
    // owner is src/ plus the type's namespace: table::State gives src/table, result::ScoreForm
    // gives src/result and ui::Form gives src/ui.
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
    // Only the first field after the member is recorded, so seat[i].name gives table.seat.
    // Assignments, compound assignments and increments are writes; calls and other uses are reads.
    // An access inside a subscript counts separately as a read, and names reached through another
    // object, comments, strings, characters and raw strings give nothing.
    const std::vector<Case> cases = {
        {"int x = c.table.g_ScaleX * 2;", {"2 reads table.g_ScaleX"}},
        {"c.table.seat[i].name = \"x\";", {"2 writes table.seat"}},
        {"c.protocol.countdown.ticks += 2;", {"2 writes protocol.countdown"}},
        {"c.protocol.countdown.ticks <<= 1;", {"2 writes protocol.countdown"}},
        {"++c.cards.count;", {"2 writes cards.count"}},
        {"c.cards.count--;", {"2 writes cards.count"}},
        {"if (c.table.x == 1 || c.table.y <= 2 || c.table.z != 3) {}",
         {"2 reads table.x", "2 reads table.y", "2 reads table.z"}},
        {"Use(c.protocol);", {"2 reads protocol"}},
        {"c.table.list.push_back(1);", {"2 reads table.list"}},
        {"c.Score().lblTotal.Caption = \"1\";", {"2 writes Score.lblTotal"}},
        {"if (c.Score.ifLoaded()) c.Hero->Show();",
         {"2 reads Score.ifLoaded", "2 reads Hero.Show"}},
        {"cp->Hero().lblName.Visible = false;", {"2 writes Hero.lblName"}},
        {"cp->table.g_bPlaying = client.protocol.link.up;",
         {"2 writes table.g_bPlaying", "2 reads protocol.link"}},
        {"c.table.a[c.table.b] = 1;", {"2 writes table.a", "2 reads table.b"}},
        {"c . table . spaced = 1;", {"2 writes table.spaced"}},
        // After a case label, in a range-for, after a conditional's colon.
        {"switch (k) { case 1: c.table.x = 1; }", {"2 writes table.x"}},
        {"for (int v : c.table.list) Use(v);", {"2 reads table.list"}},
        {"int v = k ? c.table.x : c.table.y;", {"2 reads table.x", "2 reads table.y"}},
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

TEST(AccessFind, EachUseOfAnAliasIsAnAccessOfItsOwn) {
    const std::string head = "void f(app::Client& c) {\n";
    struct Case {
        std::string body;  // from line 2
        std::vector<std::string> expected;
    };
    // The binding of an alias is not an access itself; each later use through it is reported under
    // the aliased member. A copy made with plain auto is a single read of the whole member at the
    // line where it is bound.
    const std::vector<Case> cases = {
        // A whole member: each field used is one access; the binding is none.
        {"auto& t = c.table;\nt.x = 1;\nif (t.y) ++t.z;\nUse(t);",
         {"3 writes table.x", "4 reads table.y", "4 writes table.z", "5 reads table"}},
        {"table::State& t = c.table;\nt = {};", {"3 writes table"}},
        {"const auto& t = c.table;\nint v = t.x;", {"3 reads table.x"}},
        {"auto& t = c.table;", {}},
        // A field, and an alias of an alias.
        {"auto& s = c.cards.custom[k];\ns.sum = 0;\nUse(s.row);",
         {"3 writes cards.custom", "4 reads cards.custom"}},
        {"auto& t = c.table;\nauto& seat = t.seat[1];\nseat.name = n;", {"4 writes table.seat"}},
        // Pointers.
        {"auto* t = &c.table;\nt->x = 1;", {"3 writes table.x"}},
        {"const table::State* t = &c.table;\nif (t->y) {}", {"3 reads table.y"}},
        // A range-for over a field, with and without braces.
        {"for (auto& s : c.cards.custom) s.seat = 0;\ns.seat = 1;", {"2 writes cards.custom"}},
        {"for (const auto& s : c.cards.custom) {\n  Use(s.seat);\n}", {"3 reads cards.custom"}},
        // A window's form, and its slot.
        {"auto& board = c.Score();\nboard.lblTotal.Caption = x;\nboard.Show();",
         {"3 writes Score.lblTotal", "4 reads Score.Show"}},
        {"auto& slot = c.Score;\nif (slot.ifLoaded()) slot().Top = 1;",
         {"3 reads Score.ifLoaded", "3 writes Score.Top"}},
        // The alias ends with its block; another variable of its name hides it.
        {"{\n  auto& t = c.table;\n  t.x = 1;\n}\nt.x = 2;", {"4 writes table.x"}},
        {"auto& t = c.table;\nfor (const Row& t : rows) t.x = 1;\nt.y = 2;", {"4 writes table.y"}},
        {"auto& t = c.table;\nt.w = 1;\n}\nvoid g(int t) {\nt.x = 1;", {"3 writes table.w"}},
        // Not an alias: a copy, a member of another object, a comparison.
        {"auto t = c.table;\nt.x = 1;", {"2 reads table"}},
        {"auto& t = c.table;\nu.t.x = 1;\nbool b = a && t.y;", {"4 reads table.y"}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(found(head + test.body + "\n}\n"), test.expected) << test.body;
    }
}

TEST(AccessFind, NothingInAFileThatBindsNoClient) {
    // Parameters of type State& and HttpClient& are not a Client, so c.table inside them is no
    // access.
    EXPECT_TRUE(found("void f(State& c) { c.table.x = 1; }\n").empty());
    EXPECT_TRUE(found("void f(HttpClient& c) { c.table.x = 1; }\n").empty());
    EXPECT_EQ(found("\n/* a\n comment */\nvoid f(app::Client& c) {\n  c.table.x = 1;\n}\n"),
              (std::vector<std::string>{"5 writes table.x"}));
}

TEST(AccessCovers, AMemberCoversItsFieldsAFieldOnlyItself) {
    // The Access fields are line, member, field and write. An empty field stands for the whole
    // member.
    Access field{1, "table", "g_ScaleX", false};
    Access whole{1, "table", "", true};
    EXPECT_TRUE(covers("table", field));
    EXPECT_TRUE(covers("table", whole));
    EXPECT_TRUE(covers("table.g_ScaleX", field));
    // A field entry covers only that field, never the whole member. A name that is only a prefix,
    // such as tab, covers nothing.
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

TEST(AccessTableCheck, EntriesNameAnotherSubsystemsMemberAndNoWholeStateWritten) {
    AccessTable table;
    // The rows are subsystem, line, reads and writes. The errors come row by row, reads before
    // writes: desktop is no member, cards.x is the row's own member, protocol's owner has no row,
    // and table is written whole. Reading table whole and writing MainForm whole pass.
    table.rows = {{"src/cards", 3, {"table.g_ScaleX", "Score", "desktop"}, {"cards.x"}},
                  {"src/table", 4, {}, {"protocol"}},
                  {"src/result", 5, {"table"}, {"table", "table.seat", "MainForm"}}};
    const auto errors = checkEntries(table, kMembers);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].line, 3);
    EXPECT_EQ(errors[0].message, "desktop names no state or window of the Client");
    EXPECT_EQ(errors[1].message, "cards.x is src/cards's own");
    EXPECT_EQ(errors[2].line, 4);
    EXPECT_EQ(errors[2].message, "protocol belongs to src/protocol, which has no row");
    // A whole state may be read, not written; a window may be written whole.
    EXPECT_EQ(errors[3].line, 5);
    EXPECT_EQ(errors[3].message, "table is a whole state: list the fields written");
}

}  // namespace
}  // namespace layers
