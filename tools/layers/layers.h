// Checks every quoted include of the project against the allowed-arrows table of
// docs/architecture.md, and keeps Qt headers inside the Qt folders.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/layers/text.h"

namespace layers {

// One row of the table: a folder and what its files may include besides that folder.
struct Row {
    std::string folder;
    int line = 0;                      // line of the row in the table file
    std::vector<std::string> entries;  // as written, before they are told apart
    std::vector<std::string> folders;  // entries that are folders
    std::vector<std::string> files;    // entries that are single files
};

struct Table {
    std::vector<Row> rows;
};

// A problem of the table, at a line of its file (0: the file as a whole).
struct TableError {
    int line = 0;
    std::string message;
};

// Finds the markdown table whose header row has the cells `header`, and checks the separator
// line under it; returns the index in `lines` of the line after the separator. Without either,
// adds the error and returns nothing.
std::optional<std::size_t> findTable(const std::vector<std::string>& lines,
                                     const std::vector<std::string_view>& header,
                                     std::vector<TableError>& errors);

// Ends a table's parse: nothing when a row added an error since `errorsBefore` or when the table
// has no rows (an error at `headerLine`), else the table.
template <class T>
std::optional<T> finishTable(T table, std::vector<TableError>& errors, std::size_t errorsBefore,
                             std::size_t headerLine) {
    if (errors.size() != errorsBefore) {
        return std::nullopt;
    }
    if (table.rows.empty()) {
        errors.push_back({static_cast<int>(headerLine), "the table has no rows"});
        return std::nullopt;
    }
    return table;
}

// Reads the rows under the header "| Folder | May include |". On a missing header or a
// malformed row, returns nothing and fills `errors`.
std::optional<Table> parseTable(std::string_view text, std::vector<TableError>& errors);

// Sorts each row's entries into folders and files by looking under `root`; reports every row
// folder, folder or file that does not exist there.
std::vector<TableError> classifyEntries(Table& table, const std::filesystem::path& root);

// Every cycle found among the folder-to-folder arrows between rows, each as the folders along
// it with the first repeated at the end.
std::vector<std::vector<std::string>> findCycles(const Table& table);

struct Include {
    enum class Kind { kQuoted, kQt };
    Kind kind;
    std::string path;  // between the quotes or the angle brackets
};

// The include on a line of source, when it is a quoted include or a Qt header.
std::optional<Include> parseInclude(std::string_view line);

// The deepest row whose folder contains the root-relative path `file`, or null.
const Row* ownerOf(const Table& table, std::string_view file);

// Whether a file of `from` may include the root-relative path `target`.
bool allowed(const Table& table, const Row& from, std::string_view target);

// Whether the root-relative path `file` may include Qt headers.
bool qtAllowed(std::string_view file);

// Prints a problem of the table as "table:line: message", without the line for the file as a
// whole.
void printTableError(std::ostream& out, std::string_view tableName, const TableError& error);

// Reads the table file `path` and parses it with `parse` (parseTable, parseAccessTable). When
// the file cannot be read or the table is malformed, prints why on `out`, with a last line
// "<tool>: ..., nothing checked", and returns nothing.
template <class Parse>
auto readTable(const std::filesystem::path& path, std::string_view tableName, std::string_view tool,
               std::ostream& out, Parse parse)
    -> decltype(parse(std::string_view{}, std::declval<std::vector<TableError>&>())) {
    std::string content;
    if (!text::readFile(path, content)) {
        out << tableName << ": cannot read the table\n";
        out << tool << ": no table, nothing checked\n";
        return std::nullopt;
    }
    std::vector<TableError> errors;
    auto table = parse(content, errors);
    if (!table) {
        for (const auto& error : errors) {
            printTableError(out, tableName, error);
        }
        out << tool << ": the table is malformed, nothing checked\n";
    }
    return table;
}

struct Options {
    std::filesystem::path root;
    std::filesystem::path table;
    // The access check (runAccess): the Client's header; whether every access across
    // subsystems is listed rather than only those the table does not allow; whether, instead,
    // the table that allows exactly the accesses found is printed.
    std::filesystem::path client;
    bool all = false;
    bool makeTable = false;
};

// Runs the whole check, printing problems and the summary on `out`. Returns the exit status:
// 0 clean, 1 problems found, 2 the table is missing, malformed or names missing paths.
int run(const Options& options, std::ostream& out);

}  // namespace layers
