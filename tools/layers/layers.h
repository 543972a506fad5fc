// Checks every quoted include of the project against the allowed-arrows table of
// docs/architecture.md, and keeps Qt headers inside the Qt folders.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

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
