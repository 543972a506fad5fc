/*
 * Tests the include-layer tool. parseTable reads the "Folder | May include" table, and findCycles
 * names loops among folder arrows. parseInclude picks the includes to check, ownerOf finds the row
 * governing a file, allowed decides whether that row may include a path, and qtAllowed says where
 * Qt headers may appear. The row helper builds rows already split into folders and files, so the
 * matching tests need no parsing.
 */
#include "tools/layers/layers.h"

#include <gtest/gtest.h>

namespace layers {
namespace {

// Fails the test on any parse error and returns an empty Table when there is none.
Table parsed(const std::string& text) {
    std::vector<TableError> errors;
    auto table = parseTable(text, errors);
    EXPECT_TRUE(errors.empty()) << errors.front().message;
    return table.value_or(Table{});
}

// Rows already sorted into folders and files, as classifyEntries leaves them.
Row row(std::string folder, std::vector<std::string> folders, std::vector<std::string> files = {}) {
    return Row{std::move(folder), 0, {}, std::move(folders), std::move(files)};
}

TEST(LayersTable, ReadsTheRowsUnderTheHeader) {
    // The table under another header is ignored, backticks and a trailing slash are stripped, and
    // the src/ui row's line of 10 counts the title lines.
    const auto table = parsed(
        "# Title\n\n| Other | Table |\n|---|---|\n| x | y |\n\n"
        "| Folder | May include |\n|---|---|\n"
        "| src/platform | \xE2\x80\x94 |\n"
        "| `src/ui/` | src/platform, `src/app/client.h` |\n"
        "\nAfter the table.\n");
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].folder, "src/platform");
    EXPECT_TRUE(table.rows[0].entries.empty());
    EXPECT_EQ(table.rows[1].folder, "src/ui");
    EXPECT_EQ(table.rows[1].line, 10);
    EXPECT_EQ(table.rows[1].entries,
              (std::vector<std::string>{"src/platform", "src/app/client.h"}));
}

TEST(LayersTable, RejectsAMissingHeaderAndMalformedRows) {
    std::vector<TableError> errors;
    EXPECT_FALSE(parseTable("| Folder | Includes |\n|---|---|\n| a | b |\n", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 0);

    errors.clear();
    EXPECT_FALSE(parseTable(
        "| Folder | May include |\n|---|---|\n| a | b | c |\n| ../a | b |\n| d | e,,f |\n| a | b\n",
        errors));
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].line, 3);
    EXPECT_EQ(errors[1].line, 4);
    EXPECT_EQ(errors[2].line, 5);
    EXPECT_EQ(errors[3].line, 6);
}

TEST(LayersTable, NamesACycleOfFolderArrows) {
    Table table;
    // The self-arrow from b to b is no cycle, the file a/f.h makes no arrow, and x has no row.
    // Adding c to a closes a, b, c, and the cycle is named with its start repeated at the end.
    table.rows = {row("a", {"b"}), row("b", {"c", "b"}), row("c", {"x"}, {"a/f.h"})};
    EXPECT_TRUE(findCycles(table).empty());

    table.rows[2].folders.push_back("a");
    const auto cycles = findCycles(table);
    ASSERT_EQ(cycles.size(), 1u);
    EXPECT_EQ(cycles[0], (std::vector<std::string>{"a", "b", "c", "a"}));
}

TEST(LayersInclude, ReadsQuotedAndQtIncludesOnly) {
    const auto quoted = parseInclude("  #  include \"ui/form.h\"  // the form");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->kind, Include::Kind::kQuoted);
    EXPECT_EQ(quoted->path, "ui/form.h");

    const auto qt = parseInclude("#include <QWidget>");
    ASSERT_TRUE(qt);
    EXPECT_EQ(qt->kind, Include::Kind::kQt);
    EXPECT_EQ(qt->path, "QWidget");

    // Angle includes count only for Qt headers. Commented-out or unterminated includes and other
    // directives give nothing.
    EXPECT_FALSE(parseInclude("#include <vector>"));
    EXPECT_FALSE(parseInclude("// #include \"ui/form.h\""));
    EXPECT_FALSE(parseInclude("#include \"unterminated"));
    EXPECT_FALSE(parseInclude("#pragma once"));
}

TEST(LayersMatch, TheDeepestFolderOwnsAFile) {
    Table table;
    table.rows = {row("tools", {}), row("tools/rules", {}), row("src/ui", {})};
    // The deepest folder row matching whole path parts owns the file, so src/uix does not fall
    // under src/ui.
    EXPECT_EQ(ownerOf(table, "tools/rules/a.cpp"), &table.rows[1]);
    EXPECT_EQ(ownerOf(table, "tools/b.cpp"), &table.rows[0]);
    EXPECT_EQ(ownerOf(table, "src/uix/a.h"), nullptr);
    EXPECT_EQ(ownerOf(table, "peers/a.h"), nullptr);
}

TEST(LayersMatch, AllowsItsOwnFolderListedFoldersAndListedFiles) {
    Table table;
    table.rows = {row("src/rules", {"src/platform"}, {"src/foundations/frame.h"}),
                  row("src/platform", {}), row("src/foundations", {})};
    const Row& rules = table.rows[0];
    // A row may include its own folder, listed folders with their subfolders, and listed files
    // exactly. Arrows go one way, so platform may not include rules.
    EXPECT_TRUE(allowed(table, rules, "src/rules/lead.h"));
    EXPECT_TRUE(allowed(table, rules, "src/platform/sub/files.h"));
    EXPECT_TRUE(allowed(table, rules, "src/foundations/frame.h"));
    EXPECT_FALSE(allowed(table, rules, "src/foundations/helpers.h"));
    EXPECT_FALSE(allowed(table, rules, "src/platformx/a.h"));
    EXPECT_FALSE(allowed(table, table.rows[1], "src/rules/lead.h"));
}

TEST(LayersMatch, QtOnlyInTheQtFolders) {
    EXPECT_TRUE(qtAllowed("src/host/renderer.cpp"));
    EXPECT_TRUE(qtAllowed("tools/gallery/main.cpp"));
    EXPECT_TRUE(qtAllowed("resources/generator/art.cpp"));
    EXPECT_FALSE(qtAllowed("src/app/main.cpp"));
    // src/hostile shares only a prefix with src/host, so Qt is not allowed there.
    EXPECT_FALSE(qtAllowed("src/hostile/a.cpp"));
}

}  // namespace
}  // namespace layers
